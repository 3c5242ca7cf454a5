/*
 * Derives a key pair from one byte and signs digests with libsecp256k1.
 */
#include "test_keys.h"

#include <secp256k1.h>

#include <stdexcept>

namespace {

// Created on first use, then shared by all keys and kept until the process ends.
const secp256k1_context* signing_context()
{
    static secp256k1_context* const context = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
    return context;
}

}  // namespace

test_key::test_key(unsigned char seed)
{
    // Seeds 0 and 255 end in the exception below: a private key must be above zero and below the
    // curve order.
    secret_.fill(seed);
    secp256k1_pubkey key;
    if (!secp256k1_ec_pubkey_create(signing_context(), &key, secret_.data()))
        throw std::invalid_argument("not a valid private key");
    std::size_t size = 33;
    pubkey_.resize(size);
    secp256k1_ec_pubkey_serialize(signing_context(), pubkey_.data(), &size, &key, SECP256K1_EC_COMPRESSED);
}

std::vector<unsigned char> test_key::sign(const Hash256& digest, unsigned char hash_type) const
{
    secp256k1_ecdsa_signature signature;
    if (!secp256k1_ecdsa_sign(signing_context(), &signature, digest.bytes.data(), secret_.data(), nullptr, nullptr))
        throw std::runtime_error("signing failed");
    // Room for the longest DER form, 2 + 2 * (2 + 33) bytes; the call sets size to the length
    // used.
    std::vector<unsigned char> der(72);
    std::size_t size = der.size();
    secp256k1_ecdsa_signature_serialize_der(signing_context(), der.data(), &size, &signature);
    der.resize(size);
    der.push_back(hash_type);
    return der;
}
