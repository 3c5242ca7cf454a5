#pragma once

#include "base/outcome.h"
#include "bitcoin/transaction.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

// The transaction a command works on and the outputs its inputs spend, as
// `tessel verify` and `tessel sign` read them from their command lines. A
// failure's message says what is wrong with the command line or the data
// it names.

// The output each input spends, by input; none where none is named.
using spent_outputs = std::vector<std::optional<TransactionOutput>>;

// "the transaction has only input 0", "the transaction has inputs 0 to 2".
std::string input_range(const CMutableTransaction& tx);

// The transaction `word` names: hex, a file (a .txn's links named relative
// to its folder) or "-" for `in`.
outcome read_transaction(const std::string& word, std::istream& in, CMutableTransaction& tx);

// --prev-tx: the outputs of a previous transaction, for every input that
// spends one of them.
outcome add_previous_transaction(const std::string& word, std::istream& in, const CMutableTransaction& tx,
                                 spent_outputs& spent);

// --spent INPUT:SATOSHIS:LOCKING_SCRIPT_HEX; it takes the place of what a
// --prev-tx gave for the same input. `named` marks the inputs --spent named
// already.
outcome add_spent_output(const std::string& value, const CMutableTransaction& tx, std::vector<bool>& named,
                         spent_outputs& spent);
