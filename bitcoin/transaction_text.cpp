#include "bitcoin/transaction_text.h"

#include "bitcoin/transaction_wire.h"
#include "bitcoin/txn_file.h"

#include <tessel/hex.h>

#include <algorithm>

std::string trim_blank(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), std::string_view::reverse_iterator(first), blank).base();
    return std::string(first, last);
}

bool is_hex_text(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return hex_digit_value(c) >= 0; });
}

bool decode_transaction_text(std::string_view text, CMutableTransaction& tx, std::string& error,
                             const std::string& folder)
{
    const std::string hex = trim_blank(text);
    if (!is_hex_text(hex)) {
        txn_file file;
        if (!parse_txn_file(hex, file, error, folder))
            return false;
        tx = std::move(file.tx);
        return true;
    }
    if (!decode_transaction_hex(hex, tx)) {
        error = "Unable to decode transaction hex";
        return false;
    }
    return true;
}
