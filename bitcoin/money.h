#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class UniValue;

// Amounts are signed satoshi counts.
inline constexpr std::int64_t COIN = 100'000'000;
// No amount a transaction moves is larger: all the coins there will be.
inline constexpr std::int64_t max_money = 21'000'000 * COIN;

// Coins with trailing zeros trimmed to at least two decimals: 0 -> "0.00",
// 150000000 -> "1.50", 123 -> "0.00000123", -1 -> "-0.00000001".
std::string format_money(std::int64_t amount);

// Reads typed coin text: digits, an optional point and up to eight fraction
// digits, whitespace around. No sign, no exponent, at most ten whole digits;
// "1." and ".5" are valid and empty text is 0. On failure returns false and
// leaves `amount` unchanged.
bool parse_money(std::string_view text, std::int64_t& amount);

// A whole number of satoshis from 0 to max_money, as an amount is given on
// command lines, in .spend files and in dialogs. False with why not:
// "not a whole number of satoshis", or "out of range: at most ..." for
// digits that name a larger amount.
bool parse_satoshis(std::string_view text, std::int64_t& amount, std::string& error);

// A JSON number with all eight decimals: 100000000 -> 1.00000000.
UniValue amount_to_json(std::int64_t amount);
