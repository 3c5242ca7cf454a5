#pragma once

#include "bitcoin/hash256.h"

#include <array>
#include <vector>

// A private key made of one repeated byte, for tests and benchmarks that
// need real signatures made apart from the product's own signing.
class test_key {
public:
    explicit test_key(unsigned char seed);

    // Compressed, 33 bytes.
    const std::vector<unsigned char>& pubkey() const { return pubkey_; }

    // DER with a low S (the nonce is deterministic), then the hash-type byte.
    std::vector<unsigned char> sign(const Hash256& digest, unsigned char hash_type) const;

private:
    std::array<unsigned char, 32> secret_;
    std::vector<unsigned char> pubkey_;
};
