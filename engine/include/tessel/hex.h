#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Hexadecimal text of byte strings, as script words, transaction hex and
// JSON write it: two digits per byte, no separators, no prefix.

// Lowercase digits.
void append_hex(std::string& text, const unsigned char* data, std::size_t size);
std::string encode_hex(const unsigned char* data, std::size_t size);
inline std::string encode_hex(const std::vector<unsigned char>& bytes)
{
    return encode_hex(bytes.data(), bytes.size());
}

// Writes text.size() / 2 bytes to `out`. Returns false when the length is odd
// or a character is not a hexadecimal digit (either case); `out` then holds
// unspecified bytes. REQUIRES: `out` has room for text.size() / 2 bytes.
bool decode_hex(std::string_view text, unsigned char* out);

// Replaces the contents of `out` with the decoded bytes; false as above.
bool decode_hex(std::string_view text, std::vector<unsigned char>& out);

// The value of one hexadecimal digit, or -1.
int hex_digit_value(char c);
