#pragma once

#include "base/outcome.h"
#include "bitcoin/transaction.h"
#include "workbench/signature_insertion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A new signature put into an input of a transaction, and what the input
// says afterwards: Insert in the signing dialog and `tessel sign` both end
// with it.
struct inserted_signature {
    insertion put;
    // Signature placeholders still in the unlocking script: an m-of-n input
    // waits for its other signatures and is judged once they are in.
    std::size_t placeholders_left = 0;
    // The input's verdict against `spent`; a success with a note while
    // placeholders are left.
    outcome verdict;
};

// Puts `signature` (and `pubkey` where insert_signature places it) into
// input `input` of `tx`, then verifies that input against the transaction.
// Every other input is left as it was, and with it every signature that
// does not cover unlocking scripts (none does).
// REQUIRES: input < tx.inputs.size().
inserted_signature insert_and_verify(CMutableTransaction& tx, std::size_t input, const std::vector<unsigned char>& signature,
                               const std::vector<unsigned char>& pubkey, const TransactionOutput& spent,
                               std::uint32_t flags);

// One line for the user: "input 0: verified", "input 1: still holds 1
// signature placeholder; sign it again with the next key", or "input 0: does
// not verify with the new signature: <why>".
std::string inserted_signature_text(std::size_t input, const inserted_signature& result);
