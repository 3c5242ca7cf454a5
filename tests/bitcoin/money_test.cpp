/*
 * Converts amounts between 64-bit counts of the smallest unit and coin text, checking both
 * directions at their limits. Formatting has two styles: display text that drops trailing zeros,
 * and JSON numbers with a fixed eight decimals. Parsing is stricter than formatting, as it takes
 * no sign, and a refusal leaves the caller's amount alone.
 */
#include "bitcoin/money.h"

#include <univalue.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(money, format_trims_to_at_least_two_decimals)
{
    // Zeros are dropped only down to two decimals: one and a half coins give 1.50, while 123 units
    // need all eight places.
    const struct {
        std::int64_t amount;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {123, "0.00000123"},
        {COIN, "1.00"},
        {COIN + COIN / 2, "1.50"},
        {1'234'567'800, "12.345678"},
        {-1, "-0.00000001"},
        {-10 * COIN, "-10.00"},
        {21'000'000 * COIN, "21000000.00"},
        {std::numeric_limits<std::int64_t>::max(), "92233720368.54775807"},
        // The magnitude of the smallest amount does not fit a signed 64-bit value.
        {std::numeric_limits<std::int64_t>::min(), "-92233720368.54775808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_money(c.amount), c.text) << c.amount;
}

TEST(money, json_numbers_keep_eight_decimals)
{
    EXPECT_EQ(amount_to_json(123).write(), "0.00000123");
    EXPECT_EQ(amount_to_json(COIN).write(), "1.00000000");
    EXPECT_EQ(amount_to_json(-1).write(), "-0.00000001");
    EXPECT_EQ(amount_to_json(std::numeric_limits<std::int64_t>::min()).write(), "-92233720368.54775808");
    EXPECT_TRUE(amount_to_json(0).isNum());
}

TEST(money, parse_accepts_plain_coin_text)
{
    // Empty text counts as zero, and either side of the point may be missing. Ten whole digits is
    // the longest accepted form here, and with eight nines after the point the amount still fits
    // 64 bits.
    const struct {
        const char* text;
        std::int64_t amount;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"1.", COIN},
        {".5", COIN / 2},
        {" 2.5 ", 250'000'000},
        {"\t2.5\n", 250'000'000},
        {"0.00000001", 1},
        {"9999999999.99999999", 999'999'999'999'999'999},
        {"12.345678", 1'234'567'800},
    };
    for (const auto& c : cases) {
        // A start value that no case expects, so a parse that returned true without storing a
        // result would be noticed.
        std::int64_t amount = -7;
        EXPECT_TRUE(parse_money(c.text, amount)) << c.text;
        EXPECT_EQ(amount, c.amount) << c.text;
    }
}

TEST(money, parse_rejects_anything_else)
{
    // The first two texts are one digit too long, with 11 whole digits and 9 decimals.
    for (const char* text : {"12345678901", "0.123456789", "1,5", "-1", "+1", "1e3", "1 2", "1. 5", "1.5x",
                             "1..5", "abc", "0x10"}) {
        std::int64_t amount = -7;
        EXPECT_FALSE(parse_money(text, amount)) << text;
        // The output parameter must keep its old value when parsing fails.
        EXPECT_EQ(amount, -7) << text;
    }
}
