/*
 * Turns text into bytes or a transaction, tolerating blanks around it and one 0x prefix.
 * decode_transaction_text takes text made only of hex digits as the wire form and hands everything
 * else to the .txn parser. The helpers before it share no state.
 */
#include "bitcoin/transaction_text.h"

#include "bitcoin/transaction_wire.h"
#include "bitcoin/txn_file.h"

#include <tessel/hex.h>

#include <algorithm>

std::string trim_blank(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at first, so text of nothing but blanks gives an empty string and
    // not a crossed range.
    const auto last = std::find_if_not(text.rbegin(), std::string_view::reverse_iterator(first), blank).base();
    return std::string(first, last);
}

bool is_hex_text(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return hex_digit_value(c) >= 0; });
}

std::string_view without_hex_prefix(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    return text;
}

bool decode_hex_text(std::string_view text, std::vector<unsigned char>& bytes)
{
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    return decode_hex(without_hex_prefix(digits), bytes);
}

bool decode_transaction_text(std::string_view text, CMutableTransaction& tx, std::string& error,
                             const std::string& folder)
{
    const std::string trimmed = trim_blank(text);
    const std::string_view hex = without_hex_prefix(trimmed);
    // Empty text counts as hex here, since all_of holds for no characters, and is then refused by
    // decode_transaction_hex.
    if (!is_hex_text(hex)) {
        // Parsed into a local because a failed parse leaves its target unspecified; tx changes
        // only on success.
        txn_file file;
        if (!parse_txn_file(trimmed, file, error, folder))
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
