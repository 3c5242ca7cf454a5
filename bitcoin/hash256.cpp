/*
 * Hashes data twice with SHA-256 and turns hashes into hex and back. Text shows the bytes in
 * reverse of their stored order, so writing reverses them first and reading fills byte 0 from the
 * right end; the output of hash_to_hex therefore reads back to the same hash.
 */
#include "bitcoin/hash256.h"

#include <tessel/hex.h>
#include <tessel/sha256.h>

#include <algorithm>

bool Hash256::is_zero() const
{
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
}

Hash256 double_sha256(const unsigned char* data, std::size_t size)
{
    unsigned char first[sha256::output_size];
    sha256().write(data, size).finalize(first);
    Hash256 hash;
    sha256().write(first, sizeof first).finalize(hash.bytes.data());
    return hash;
}

std::string hash_to_hex(const Hash256& hash)
{
    std::array<unsigned char, 32> display;
    std::reverse_copy(hash.bytes.begin(), hash.bytes.end(), display.begin());
    return encode_hex(display.data(), display.size());
}

Hash256 hash_from_hex(std::string_view text)
{
    std::size_t pos = text.find_first_not_of(" \t\n\v\f\r");
    if (pos == std::string_view::npos)
        return {};
    text.remove_prefix(pos);
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    std::size_t run = 0;
    while (run < text.size() && hex_digit_value(text[run]) >= 0)
        ++run;

    Hash256 hash;
    std::size_t byte = 0;
    // "abc" gives byte 0 = 0xbc and byte 1 = 0x0a. With no digits the loop does not run and the
    // hash stays zero.
    for (std::size_t end = run; end > 0 && byte < hash.bytes.size(); ++byte) {
        int value = hex_digit_value(text[--end]);
        if (end > 0)
            value |= hex_digit_value(text[--end]) << 4;
        hash.bytes[byte] = static_cast<unsigned char>(value);
    }
    return hash;
}
