#include "bitcoin/hex.h"

#include <array>
#include <cstdint>

namespace {

// Digit values; every other character maps to a value with the high nibble
// set, so OR-ing the looked-up values of a whole text detects a bad digit
// without a branch per character.
constexpr std::uint8_t bad_digit = 0xf0;

constexpr std::array<std::uint8_t, 256> make_digit_table()
{
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t)
        v = bad_digit;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    return t;
}

constexpr auto digit_table = make_digit_table();

// Two output characters per byte value, so encoding is one load and one
// two-byte store per byte.
constexpr std::array<char, 512> make_pair_table()
{
    constexpr char digits[] = "0123456789abcdef";
    std::array<char, 512> t{};
    for (int b = 0; b < 256; ++b) {
        t[2 * b] = digits[b >> 4];
        t[2 * b + 1] = digits[b & 15];
    }
    return t;
}

constexpr auto pair_table = make_pair_table();

}  // namespace

int hex_digit_value(char c)
{
    const std::uint8_t v = digit_table[static_cast<unsigned char>(c)];
    return v == bad_digit ? -1 : v;
}

std::string encode_hex(const unsigned char* data, std::size_t size)
{
    std::string text(2 * size, '\0');
    char* out = text.data();
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = pair_table[2 * data[i]];
        out[2 * i + 1] = pair_table[2 * data[i] + 1];
    }
    return text;
}

bool decode_hex(std::string_view text, unsigned char* out)
{
    if (text.size() % 2 != 0)
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size() / 2;
    std::uint8_t seen = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t high = digit_table[in[2 * i]];
        const std::uint8_t low = digit_table[in[2 * i + 1]];
        seen |= high | low;
        out[i] = static_cast<unsigned char>((high << 4) | low);
    }
    return (seen & bad_digit) == 0;
}

bool decode_hex(std::string_view text, std::vector<unsigned char>& out)
{
    out.resize(text.size() / 2);
    return decode_hex(text, out.data());
}
