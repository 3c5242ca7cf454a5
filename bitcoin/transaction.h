#pragma once

#include "bitcoin/hash256.h"

#include <tessel/script.h>

#include <cstdint>
#include <vector>

// Lock times below this are block heights; from here on, times.
inline constexpr std::uint32_t lock_time_threshold = 500'000'000;

// The output a transaction input spends. Null (all-zero id, index
// 0xFFFFFFFF) by default, which is what a coinbase input refers to.
struct OutputReference {
    Hash256 txid;
    std::uint32_t index = 0xFFFFFFFF;

    bool is_null() const { return index == 0xFFFFFFFF && txid.is_zero(); }
    friend bool operator==(const OutputReference&, const OutputReference&) = default;
};

// Defaults are those of an input the user adds in the editor.
struct TransactionInput {
    OutputReference previous_output;
    CScript unlocking_script;
    std::uint32_t sequence = 0xFFFFFFFF;

    friend bool operator==(const TransactionInput&, const TransactionInput&) = default;
};

// Defaults are those of an output the user adds in the editor: a value of -1
// satoshi marks it as not yet filled in.
struct TransactionOutput {
    std::int64_t value = -1;  // satoshis
    CScript locking_script;

    friend bool operator==(const TransactionOutput&, const TransactionOutput&) = default;
};

// An editable transaction; its id is never cached (see transaction_id).
struct CMutableTransaction {
    std::int32_t version = 2;
    std::vector<TransactionInput> inputs;
    std::vector<TransactionOutput> outputs;
    std::uint32_t lock_time = 0;

    friend bool operator==(const CMutableTransaction&, const CMutableTransaction&) = default;
};

// Exactly one input, and it refers to the null output.
bool is_coinbase(const CMutableTransaction& tx);

// Double SHA-256 of the wire form, computed from the fields as they are now.
// Serves as both id and hash: there is no witness data.
Hash256 transaction_id(const CMutableTransaction& tx);
