#pragma once

#include <tessel/script.h>

#include <vector>

// Putting a new signature where it belongs in an unlocking script, as the
// signing dialog's Insert and `tessel sign` both do.

// Where Insert put the signature.
struct insertion {
    CScript unlocking;
    // No signature placeholder was there: the signature went at the end.
    bool appended = false;
    // The key's public key took a key placeholder's place, or, for a
    // pay-to-key-hash output, went at the end after the signature.
    bool key_inserted = false;
};

// `unlocking` with `signature` in place of its first signature
// placeholder (pushed at the end when there is none) and, for a key
// placeholder, `pubkey` in its place. An unlocking script with neither,
// spending a pay-to-key-hash output, gets the public key pushed after the
// signature.
insertion insert_signature(const CScript& unlocking, const std::vector<unsigned char>& signature,
                           const std::vector<unsigned char>& pubkey, const CScript& locking);
