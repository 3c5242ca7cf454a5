/*
 * Hashes bytes supplied in pieces: construction or reset() starts a message, write() adds to it,
 * finalize() stores the digest.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// RIPEMD-160 with the incremental interface.
class ripemd160 {
public:
    static constexpr std::size_t output_size = 20;

    ripemd160() { reset(); }
    ripemd160& write(const unsigned char* data, std::size_t size);
    void finalize(unsigned char out[output_size]);
    ripemd160& reset();

private:
    std::uint32_t state_[5];
    // RIPEMD-160 works on blocks of 64 bytes.
    unsigned char buffer_[64];
    std::uint64_t bytes_;
};
