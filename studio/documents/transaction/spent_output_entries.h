#pragma once

#include "bitcoin/transaction.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The output an input spends, and the flags to judge the spend under.
struct spent_output {
    TransactionOutput output;
    std::uint32_t flags = 0;
};

// What the user gave for the output an input spends, as typed: Debug
// Input... and the signing dialog ask for it with the same fields and
// remember it by input, so that either starts from what the other was
// given last.
struct debug_input_entries {
    std::wstring previous;  // the transaction holding the output: hex, or a .txn file's text
    std::wstring amount;    // or the output's amount in satoshis
    std::wstring locking;   // and its locking script: hex, or script text
    std::wstring flags;     // names, as tessel flags lists them
};

// The output `entries` name for input `input` of `tx`, or nothing with
// `problem` saying what is wrong, naming the field.
// REQUIRES: input < tx.inputs.size().
std::optional<spent_output> read_spent_output(const CMutableTransaction& tx, std::size_t input,
                                              const debug_input_entries& entries, std::string& problem);
