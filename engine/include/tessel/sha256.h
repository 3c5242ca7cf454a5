#pragma once

#include <cstddef>
#include <cstdint>

// SHA-256 (FIPS 180-4) with the incremental interface. Uses the CPU's SHA
// extensions when the processor has them, chosen once at run time.
class sha256 {
public:
    static constexpr std::size_t output_size = 32;

    sha256() { reset(); }
    sha256& write(const unsigned char* data, std::size_t size);
    // Writes the digest and leaves the object to be reset before reuse.
    void finalize(unsigned char out[output_size]);
    sha256& reset();

private:
    std::uint32_t state_[8];
    unsigned char buffer_[64];
    std::uint64_t bytes_;
};
