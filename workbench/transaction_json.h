#pragma once

#include "bitcoin/transaction.h"

#include <string>

class UniValue;

// The transaction as the decoding RPC of a node shows it: "txid", "hash",
// "size", "version", "locktime", "vin", "vout", in that order. A coinbase
// input shows only "coinbase" (the script's hex) and "sequence"; unlocking
// scripts print with signatures decoded, locking scripts without.
UniValue transaction_to_json(const CMutableTransaction& tx);

// The clipboard formats of the two copy commands, registered by name.
inline constexpr const char* clipboard_format_json = "CF_TX_JSON";
inline constexpr const char* clipboard_format_hex = "CF_TX_HEX";

enum class copy_format { json, hex };

// What "Copy - JSON" and "Copy - Hex" put on the clipboard: both named
// formats every time, and as plain text the one that was asked for.
struct transaction_copy {
    std::string json;  // compact transaction_to_json
    std::string hex;   // encode_transaction_hex
    copy_format format;

    const std::string& plain_text() const { return format == copy_format::json ? json : hex; }
};

transaction_copy copy_transaction(const CMutableTransaction& tx, copy_format format);
