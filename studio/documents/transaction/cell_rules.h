#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the transaction grid's cells accept and how their text becomes
// values. The Transaction Inputs dialog checks its fields with the same
// rules, so a value typed there and one typed in the grid agree.

// A character typed into a hexadecimal cell.
bool accept_hex_char(char32_t c);
// A character typed into a value cell: decimal digits and ".".
bool accept_money_char(char32_t c);

// Leading hexadecimal digits after optional white space, as an unsigned
// 32-bit value; text without digits is 0.
std::uint32_t parse_hex_u32(std::string_view text);

// Lowercase hexadecimal without a prefix.
std::string hex_u32(std::uint32_t value);

// Digit limits of the hexadecimal cells.
inline constexpr int version_digits = 2;
inline constexpr int txid_digits = 64;
inline constexpr int index_digits = 8;  // output index, sequence, lock time

// Whether a whole text could have been typed into a hexadecimal cell of
// `max_digits` (white space around it allowed).
bool valid_hex_field(std::string_view text, int max_digits);
