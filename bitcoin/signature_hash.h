#pragma once

#include "bitcoin/hash256.h"
#include "bitcoin/transaction.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What a signature commits to: the signature hash of one input of a
// transaction, by the original algorithm or, for a hash type with
// SIGHASH_FORKID under flag_enable_forkid, by the FORKID algorithm.

// The FORKID algorithm's hashes that every input shares: of all outpoints,
// of all sequences and of all outputs.
struct forkid_hashes {
    Hash256 prevouts;
    Hash256 sequences;
    Hash256 outputs;
};

// A transaction being verified, with its shared hashes computed once, so
// that hashing every input costs time linear in the transaction's size.
// Refers to `tx`, which must outlive it and stay unchanged.
class hashed_transaction {
public:
    explicit hashed_transaction(const CMutableTransaction& tx);

    const CMutableTransaction& tx() const { return tx_; }
    const forkid_hashes& hashes() const { return hashes_; }

private:
    const CMutableTransaction& tx_;
    forkid_hashes hashes_;
};

// The input a signature belongs to and the amount of the output it spends
// (the FORKID algorithm commits to it; the original does not).
struct signed_input {
    std::size_t index;
    std::int64_t amount;
};

// The bytes whose double SHA-256 is the signature hash. `script_code` is
// what the interpreter hands the checker; `hash_type` the 32-bit value the
// preimage ends with (the signature's last byte, when it comes from one);
// `flags` decides whether FORKID hashing is enabled. Nothing for the
// original algorithm's SINGLE signature of an input without an output of
// its index, which signs the value 1 instead.
// REQUIRES: input.index < tx.inputs.size().
std::optional<std::vector<unsigned char>> signature_preimage(const hashed_transaction& tx, const signed_input& input,
                                                             const CScript& script_code, std::uint32_t hash_type,
                                                             std::uint32_t flags);

// Double SHA-256 of the preimage; for none, the value 1 (byte 0 is 1).
Hash256 signature_digest(const std::optional<std::vector<unsigned char>>& preimage);
