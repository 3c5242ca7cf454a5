#pragma once

#include <cstdint>
#include <cstring>

// Unaligned big- and little-endian loads and stores; the compilers turn each
// into a single move (with a byte swap where needed).
inline std::uint32_t load_be32(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}

inline std::uint32_t load_le32(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store_be32(unsigned char* p, std::uint32_t v)
{
    v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

inline void store_le32(unsigned char* p, std::uint32_t v)
{
    std::memcpy(p, &v, 4);
}

inline void store_be64(unsigned char* p, std::uint64_t v)
{
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

inline void store_le64(unsigned char* p, std::uint64_t v)
{
    std::memcpy(p, &v, 8);
}
