/*
 * Decides which characters the cells take and converts between hexadecimal text and 32-bit values.
 * Parsing has no failure result: it stops at the first character that is not a digit, so a caller
 * that must refuse bad text asks valid_hex_field.
 */
#include "documents/transaction/cell_rules.h"

#include <tessel/hex.h>

#include <algorithm>
#include <cctype>

namespace {

std::string_view trimmed(std::string_view text)
{
    // std::isspace is undefined for negative values other than EOF, which a plain char may hold;
    // hence the cast.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool accept_hex_char(char32_t c)
{
    // The range test must come first, because the cast drops the upper bits: U+0141 would turn
    // into 0x41, the letter A.
    return c < 0x80 && hex_digit_value(static_cast<char>(c)) >= 0;
}

bool accept_money_char(char32_t c)
{
    return (c >= U'0' && c <= U'9') || c == U'.';
}

std::uint32_t parse_hex_u32(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    std::uint32_t value = 0;
    // For "1f" the value goes from 1 to 16 + 15 = 31. Beyond eight digits the first ones are
    // shifted out: "123456789" gives 0x23456789.
    for (; i < text.size() && hex_digit_value(text[i]) >= 0; ++i)
        value = (value << 4) | static_cast<std::uint32_t>(hex_digit_value(text[i]));
    return value;
}

std::string hex_u32(std::uint32_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // The body runs once even for 0, which gives "0" and not an empty text. Digits come lowest
    // first, so each goes in front: 0x1f gives "f", then "1f".
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

bool valid_hex_field(std::string_view text, int max_digits)
{
    // White space does not count towards the limit, and a text that is empty after trimming is
    // valid.
    text = trimmed(text);
    return static_cast<int>(text.size()) <= max_digits &&
           std::all_of(text.begin(), text.end(), [](char c) { return accept_hex_char(static_cast<unsigned char>(c)); });
}
