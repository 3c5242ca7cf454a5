#include <tessel/hex.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(hex, every_byte_value_round_trips)
{
    std::vector<unsigned char> all(256 + 7);  // not a multiple of the block size
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<unsigned char>(i * 151);
    const std::string text = encode_hex(all);
    EXPECT_EQ(text.substr(0, 8), "00972ec5");
    std::vector<unsigned char> back;
    ASSERT_TRUE(decode_hex(text, back));
    EXPECT_EQ(back, all);

    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(decode_hex(upper, back));
    EXPECT_EQ(back, all);
}

// The neighbours of each digit range, at every position a block-wise
// decoder handles differently: first block, block edge, the scalar tail.
TEST(hex, any_non_digit_anywhere_is_rejected)
{
    const std::string valid(98, 'a');
    for (const char bad : {'/', ':', '@', 'G', '`', 'g', ' ', '\0', '\x80', '\xff', '\xc6', '\xe6'}) {
        for (const std::size_t pos : {0u, 15u, 16u, 31u, 32u, 63u, 64u, 97u}) {
            std::string text = valid;
            text[pos] = bad;
            std::vector<unsigned char> out;
            EXPECT_FALSE(decode_hex(text, out)) << int(bad) << " at " << pos;
        }
    }
    std::vector<unsigned char> out;
    EXPECT_FALSE(decode_hex("abc", out));
    EXPECT_TRUE(decode_hex("", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(hex_digit_value('F'), 15);
    EXPECT_EQ(hex_digit_value('g'), -1);
}
