#include "transaction_argument.h"

#include "bitcoin/transaction_wire.h"
#include "bitcoin/txn_file.h"
#include "common/hex.h"
#include "echo_text.h"
#include "input_file.h"

#include <algorithm>

namespace {

bool all_hex(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return hex_digit_value(c) >= 0; });
}

}  // namespace

bool read_transaction_argument(const std::string& word, std::istream& in, transaction_argument& argument,
                               std::string& error)
{
    if (!word.empty() && all_hex(word)) {
        argument = {"<hex>", word, false};
        return true;
    }
    argument.name = word == standard_input_name ? "<stdin>" : terminal_text(word);
    argument.from_file = true;
    return read_input(word, in, argument.text, error);
}

std::string trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), blank).base();
    return std::string(first, last);
}

bool decode_transaction_text(const std::string& text, CMutableTransaction& tx, std::string& error)
{
    const std::string hex = trimmed(text);
    if (!all_hex(hex)) {
        txn_file file;
        if (!parse_txn_file(text, file, error))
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
