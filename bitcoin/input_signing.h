#pragma once

#include "bitcoin/private_key.h"
#include "bitcoin/signature_hash.h"
#include "bitcoin/transaction.h"

#include <tessel/script_flags.h>
#include <tessel/sighash.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Signing one input of a transaction, as the signing dialog and `tessel
// sign` both do.

// What a signature of an input commits to, besides the key.
struct signing_request {
    std::size_t input = 0;
    // The output the input spends: its amount (which FORKID signatures
    // commit to) and locking script.
    TransactionOutput spent;
    unsigned char hash_type = SIGHASH_ALL | SIGHASH_FORKID;
    std::uint32_t flags = verify_default_flags;
    // A SINGLE signature of an input without an output of its index is
    // made only once the user has confirmed it.
    bool confirmed_single_without_output = false;
};

struct signing_outcome {
    // The DER signature followed by its hash-type byte; none on failure.
    std::optional<std::vector<unsigned char>> signature;
    // Why there is none, in words.
    std::string problem;
    // The problem goes away when the user confirms (SINGLE without an
    // output of the input's index).
    bool needs_confirmation = false;
};

// The script code a signature of `input` (of `tx`, spending `locking`)
// commits to: for a pay-to-script-hash output under flag_p2sh, the redeem
// script the unlocking script pushes last; else the locking script from
// its last OP_CODESEPARATOR on. Nothing, with why, when a P2SH input's
// unlocking script pushes no redeem script.
std::optional<CScript> signing_script_code(const CMutableTransaction& tx, std::size_t input, const CScript& locking,
                                           std::uint32_t flags, std::string& problem);

// Signs as `request` says with `key`: the digest of the algorithm the hash
// type and the flags select, signed deterministically with a low S. Refuses
// an input out of range, a hash type that is none of the twelve, and SINGLE
// without a matching output until confirmed.
signing_outcome sign_input(const CMutableTransaction& tx, const signing_request& request, const private_key& key);

// The same for a transaction whose shared hashes are computed already:
// signing every input of it costs time linear in its size. No unlocking
// script is part of what is signed, so signatures put in place meanwhile
// leave `tx` good for the next input.
signing_outcome sign_input(const hashed_transaction& tx, const signing_request& request, const private_key& key);
