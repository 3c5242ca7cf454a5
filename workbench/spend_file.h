#pragma once

#include "bitcoin/transaction.h"
#include "workbench/script_file.h"
#include "workbench/stored_names.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A .spend file names the two script files of a spend: the unlocking
// script's path, a line feed, the locking script's path. Optional lines may
// follow, each after a line feed, that give the context a spend is judged
// in: the transaction it belongs to and the verdict's flags.
//
//   transaction=NAME   a file holding the transaction (hex or a .txn file),
//                      named as the scripts are, or the transaction's hex
//   input=N            the input the unlocking script belongs to (0 if absent)
//   amount=SATOSHIS    the amount of the output it spends (0 if absent)
//   flags=NAMES        verification flags as tessel flags names them
//
// The studio's spend documents and the tool both read and write it here.
struct spend_file {
    std::string unlocking;
    std::string locking;
};

// The transaction a spend is tied to, and where in it.
struct spend_transaction {
    std::string transaction;
    std::uint32_t input = 0;
    std::int64_t amount = 0;

    friend bool operator==(const spend_transaction&, const spend_transaction&) = default;
};

// The optional lines.
struct spend_context {
    std::optional<spend_transaction> transaction;
    std::optional<std::uint32_t> flags;  // none: verify_default_flags

    friend bool operator==(const spend_context&, const spend_context&) = default;
};

// The two names in `text`; false with the message a user sees when the text
// is empty, holds no line feed ("Unable to read from file."), or when a name
// is empty.
// A carriage return ending a name is dropped, as for script files. Later
// lines are left to parse_spend_context.
bool parse_spend_file(std::string_view text, spend_file& names, std::string& error);

// The values of the optional lines input=, amount= and flags=; false with
// what is wrong with the value ("the amount '...' is out of range: ...").
bool parse_spend_input(std::string_view text, std::uint32_t& input, std::string& error);
bool parse_spend_amount(std::string_view text, std::int64_t& amount, std::string& error);
bool parse_spend_flags(std::string_view text, std::uint32_t& flags, std::string& error);

// The optional lines of the .spend text `text` (empty ones skipped, a
// carriage return ending one dropped); false with "Line N of the spend: "
// and what is wrong with it, or when input= or amount= come without a
// transaction= line.
bool parse_spend_context(std::string_view text, spend_context& context, std::string& error);

// REQUIRES: neither name is empty or holds a line feed, and neither does
// the transaction's name.
std::string format_spend_file(const spend_file& names, const spend_context& context = {});

// The text of the transaction file at `path` when something other than the
// file on disk holds it (an open document with unsaved changes); nothing to
// read the file.
using transaction_text_source = std::function<std::optional<std::string>(const std::string& path)>;

// The transaction a tied spend in `folder` names, read and decoded, from
// what `unsaved_text` gives for its file or else from disk. False with
// "Unable to open the transaction 'NAME'", the reader's message, or "The
// spend's input N is not in the transaction, which has K inputs".
// `from_unsaved`, when given, says where it came from.
bool read_spend_transaction(const spend_transaction& tied, const std::string& folder, CMutableTransaction& tx,
                            std::string& error, const transaction_text_source& unsaved_text = {},
                            bool* from_unsaved = nullptr);

// The same without the input: the transaction `named` (its hex, or a file
// relative to `folder`), read and decoded.
bool read_named_transaction(const std::string& named, const std::string& folder, CMutableTransaction& tx,
                            std::string& error, const transaction_text_source& unsaved_text = {},
                            bool* from_unsaved = nullptr);

// Why `name` cannot be stored in a .spend file, or empty when it can.
std::string spend_name_problem(const std::string& name);

// What a new spend at `spend_path` names its scripts: the spend's file name
// with ".unlocking.script" and ".locking.script" in place of ".spend"
// (added to the name when it lacks ".spend"), relative to its folder.
spend_file default_spend_names(const std::string& spend_path);

// The two scripts of a spend, read from the files its names resolve to in
// `folder`. Both are read before either is returned: when one cannot be,
// false with "Unable to open the unlocking script 'NAME'" (or "locking")
// and nothing is filled.
bool read_spend_scripts(const spend_file& names, const std::string& folder, script_file& unlocking,
                        script_file& locking, std::string& error);
