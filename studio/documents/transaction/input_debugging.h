#pragma once

#include "bitcoin/transaction.h"

#include <cstddef>
#include <string>

class view_host;
struct debug_input_entries;

// Debug Input...: opens an input of a transaction as a spend tied to that
// transaction. Asks what the input spends (debug_input_dialog), writes the
// spend's files (by default beside the .txn at `txn_path`: NAME.inputN.spend
// and its two scripts, the input's unlocking script and the spent output's
// locking script; the transaction goes into the .spend as hex, so unsaved
// edits count), and opens the spend. Files that exist already (the input
// was debugged before) are replaced only when the user agrees, and an open
// tab of the spend is then read again. A cancelled question changes
// nothing.
// REQUIRES: input < tx.inputs.size().
// `entries` are what the dialog asked last for this input; they are left
// as the user leaves them.
void debug_transaction_input(view_host& host, const std::string& txn_path, const CMutableTransaction& tx,
                             std::size_t input, debug_input_entries& entries);
