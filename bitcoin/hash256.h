#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

// A 256-bit hash in internal byte order: byte 0 is the first byte the hash
// function produced. Zero-initialised.
struct Hash256 {
    std::array<unsigned char, 32> bytes{};

    bool is_zero() const;
    friend bool operator==(const Hash256&, const Hash256&) = default;
    friend auto operator<=>(const Hash256&, const Hash256&) = default;
};

// SHA-256 applied twice, as transaction ids and signature hashes use it.
Hash256 double_sha256(const unsigned char* data, std::size_t size);

// 64 lowercase digits in display order: byte 31 first, byte 0 last.
std::string hash_to_hex(const Hash256& hash);

// Lenient reading of typed text; never fails. Skips leading whitespace and a
// "0x"/"0X" prefix, then takes the longest run of hex digits and fills bytes
// from its right end: the last two digits are byte 0, and so on. An odd
// leading digit fills a byte alone, digits beyond 64 are dropped from the
// left, missing bytes are zero and anything after the run is ignored.
Hash256 hash_from_hex(std::string_view text);
