/*
 * Declares an incremental SHA-1 whose finalize leaves state_ padded, so reset must precede another
 * message.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// SHA-1 (FIPS 180-4) with the incremental interface.
class sha1 {
public:
    static constexpr std::size_t output_size = 20;

    sha1() { reset(); }
    sha1& write(const unsigned char* data, std::size_t size);
    void finalize(unsigned char out[output_size]);
    sha1& reset();

private:
    std::uint32_t state_[5];
    unsigned char buffer_[64];
    // Total bytes written since reset; modulo 64 it gives how much of buffer_ is filled.
    std::uint64_t bytes_;
};
