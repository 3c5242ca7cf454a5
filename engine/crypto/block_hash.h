#pragma once

#include "crypto/byte_order.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The buffering and padding shared by SHA-1, SHA-256 and RIPEMD-160: all three
// compress 64-byte blocks and end with 0x80, zeros and the bit length in the
// last 8 bytes. `compress(blocks, count)` runs the transform on whole blocks.
namespace block_hash {

inline constexpr std::size_t block_size = 64;

template <class Compress>
inline void write(unsigned char (&buffer)[block_size], std::uint64_t& bytes,
                  const unsigned char* data, std::size_t size, Compress compress)
{
    std::size_t used = bytes % block_size;
    bytes += size;
    if (used != 0) {
        const std::size_t take = size < block_size - used ? size : block_size - used;
        std::memcpy(buffer + used, data, take);
        if (used + take < block_size)
            return;
        compress(buffer, 1);
        data += take;
        size -= take;
    }
    if (const std::size_t blocks = size / block_size; blocks != 0) {
        compress(data, blocks);
        data += blocks * block_size;
        size -= blocks * block_size;
    }
    if (size != 0)
        std::memcpy(buffer, data, size);
}

enum class length_order { big_endian, little_endian };

template <class Compress>
inline void pad(unsigned char (&buffer)[block_size], std::uint64_t bytes, length_order order,
                Compress compress)
{
    std::size_t used = bytes % block_size;
    buffer[used++] = 0x80;
    if (used > block_size - 8) {
        std::memset(buffer + used, 0, block_size - used);
        compress(buffer, 1);
        used = 0;
    }
    std::memset(buffer + used, 0, block_size - 8 - used);
    if (order == length_order::big_endian)
        store_be64(buffer + block_size - 8, bytes * 8);
    else
        store_le64(buffer + block_size - 8, bytes * 8);
    compress(buffer, 1);
}

}  // namespace block_hash
