#pragma once

#include "bitcoin/transaction.h"

#include <string>
#include <string_view>
#include <vector>

// A transaction as users hand it over in a file or a text field: one line
// of hex, or a .txn file.

// `text` without the spaces, tabs, carriage returns and line feeds around
// it, which editors and shells add to a hex line.
std::string trim_blank(std::string_view text);

// Only hex digits (true for the empty text).
bool is_hex_text(std::string_view text);

// `text` without a leading "0x" or "0X", which users copy along with hex.
std::string_view without_hex_prefix(std::string_view text);

// Bytes given as hex text: white space anywhere (files wrap long hex), a
// leading 0x and a leading byte-order mark are allowed. False when the rest
// is not pairs of hex digits.
bool decode_hex_text(std::string_view text, std::vector<unsigned char>& bytes);

// The transaction in `text`: hex as decode_hex_text takes it, or a
// .txn file, whose linked scripts replace the scripts they name (relative
// names in `folder`, the file's). False with the reader's message.
bool decode_transaction_text(std::string_view text, CMutableTransaction& tx, std::string& error,
                             const std::string& folder = {});
