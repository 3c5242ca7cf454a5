/*
 * Checks the number format of the script stack: little-endian magnitude, with the sign in the top
 * bit of the last byte and zero as no bytes at all. The tables cover encoding, strict and lenient
 * decoding, clamping to 32 bits, and trimming padded bytes in place.
 */
#include "test_util.h"

#include <tessel/script_num.h>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

TEST(CScriptNum, EncodingRoundTrips)
{
    // 127 fits in 7f, but 128 is 80, whose top bit would read as a sign, so a 00 byte follows it;
    // -128 puts the sign in that extra byte and gives 8080.
    const struct {
        std::int64_t value;
        const char* hex;
    } cases[] = {
        {0, ""}, {1, "01"}, {-1, "81"}, {127, "7f"}, {128, "8000"}, {-128, "8080"},
        {255, "ff00"}, {256, "0001"}, {-255, "ff80"}, {32767, "ff7f"}, {32768, "008000"},
        {2147483647, "ffffff7f"}, {-2147483647, "ffffffff"},
        {std::numeric_limits<std::int64_t>::max(), "ffffffffffffff7f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_hex(CScriptNum(c.value).to_bytes()), c.hex) << c.value;
        // The limit of 8 bytes is passed because the largest case needs all eight; with the
        // default limit, five bytes are already refused in the next test.
        EXPECT_EQ(CScriptNum::decode(from_hex(c.hex), true, 8), CScriptNum(c.value)) << c.hex;
    }
}

TEST(CScriptNum, DecodingRefusesLongOrNonMinimalBytes)
{
    const struct {
        const char* hex;
        bool require_minimal;
        std::optional<std::int64_t> value;  // nothing: refused
    } cases[] = {
        {"00", true, std::nullopt},
        {"80", true, std::nullopt},
        {"0100", true, std::nullopt},
        {"00", false, 0},
        {"80", false, 0},  // negative zero
        {"0100", false, 1},
        {"ff00", true, 255},
        {"8000", true, 128},
        {"81", true, -1},
        {"0102030405", true, std::nullopt},
        {"0000000000", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto n = CScriptNum::decode(from_hex(c.hex), c.require_minimal);
        EXPECT_EQ(n ? std::optional(n->value()) : std::nullopt, c.value) << c.hex;
    }
}

TEST(CScriptNum, ToInt32Clamps)
{
    EXPECT_EQ(CScriptNum(2147483648LL).to_int32(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(CScriptNum(-2147483649LL).to_int32(), -2147483647 - 1);
    EXPECT_EQ(CScriptNum(-5).to_int32(), -5);
}

TEST(CScriptNum, MinimallyEncode)
{
    // 05000080 is -5 with padding: the zeros go and the sign moves into 05, giving 85. In 810080
    // the top bit of 81 is already magnitude, so one byte stays to carry the sign: 8180.
    const struct {
        const char* in;
        const char* out;
        bool changed;
    } cases[] = {
        {"", "", false},         {"01", "01", false},   {"00", "", true},
        {"80", "", true},        {"010000", "01", true}, {"810080", "8180", true},
        {"000080", "", true},    {"8080", "8080", false}, {"ff0000", "ff00", true},
        {"05000080", "85", true},
    };
    for (const auto& c : cases) {
        auto bytes = from_hex(c.in);
        EXPECT_EQ(CScriptNum::minimally_encode(bytes), c.changed) << c.in;
        EXPECT_EQ(to_hex(bytes), c.out) << c.in;
        EXPECT_TRUE(CScriptNum::is_minimal(bytes)) << c.in;
    }
}
