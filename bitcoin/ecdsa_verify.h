#pragma once

#include "bitcoin/hash256.h"

#include <span>

// Checks an ECDSA signature over secp256k1 as nodes do. `der` is the
// signature without its hash-type byte, read laxly: old signatures in the
// chain are not strict DER, so lengths may use the long form or carry
// padding, integers may have excess leading zeros, and bytes after S are
// ignored. An R or S too large for the group makes the signature one that
// never verifies. S is normalised to its low form before the check.
// `digest` is signed as it is stored, byte 0 first. False for a key that is
// not a point on the curve or a signature that cannot be read.
bool verify_ecdsa(std::span<const unsigned char> der, std::span<const unsigned char> pubkey, const Hash256& digest);
