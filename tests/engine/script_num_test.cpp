#include "script/script_num.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <limits>

TEST(CScriptNum, EncodingRoundTrips)
{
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
        EXPECT_EQ(CScriptNum(from_hex(c.hex), true, 8).value(), c.value) << c.hex;
    }
}

TEST(CScriptNum, DecodingChecksSizeThenMinimality)
{
    const struct {
        const char* hex;
        bool require_minimal;
        const char* error;  // null: accepted
        std::int64_t value;
    } cases[] = {
        {"00", true, "non-minimally encoded script number", 0},
        {"80", true, "non-minimally encoded script number", 0},
        {"0100", true, "non-minimally encoded script number", 0},
        {"00", false, nullptr, 0},
        {"80", false, nullptr, 0},  // negative zero
        {"0100", false, nullptr, 1},
        {"ff00", true, nullptr, 255},
        {"8000", true, nullptr, 128},
        {"81", true, nullptr, -1},
        {"0102030405", true, "script number overflow", 0},
        {"0000000000", false, "script number overflow", 0},
    };
    for (const auto& c : cases) {
        try {
            const CScriptNum n(from_hex(c.hex), c.require_minimal);
            EXPECT_EQ(c.error, nullptr) << c.hex;
            EXPECT_EQ(n.value(), c.value) << c.hex;
        } catch (const scriptnum_error& e) {
            ASSERT_NE(c.error, nullptr) << c.hex << ": " << e.what();
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(CScriptNum, ToInt32Clamps)
{
    EXPECT_EQ(CScriptNum(2147483648LL).to_int32(), 2147483647);
    EXPECT_EQ(CScriptNum(-2147483649LL).to_int32(), -2147483647 - 1);
    EXPECT_EQ(CScriptNum(-5).to_int32(), -5);
}

TEST(CScriptNum, MinimallyEncode)
{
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
