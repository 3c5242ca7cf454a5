#include "workbench/transaction_text.h"

#include "bitcoin/transaction_wire.h"
#include "workbench/txn_file.h"

#include <tessel/hex.h>

#include <algorithm>
#include <optional>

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

std::string_view without_hex_prefix(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    return text;
}

namespace {

// The hex digits of hex as files and text fields hold it: a byte-order mark
// (which editors on some systems begin a file with), white space anywhere
// and a leading 0x are dropped. Nothing when anything else is left.
std::optional<std::string> hex_digits(std::string_view text)
{
    constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
    if (text.starts_with(byte_order_mark))
        text.remove_prefix(byte_order_mark.size());
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    digits.erase(0, digits.size() - without_hex_prefix(digits).size());
    if (!is_hex_text(digits))
        return std::nullopt;
    return digits;
}

}  // namespace

bool decode_hex_text(std::string_view text, std::vector<unsigned char>& bytes)
{
    const std::optional<std::string> digits = hex_digits(text);
    return digits && decode_hex(*digits, bytes);
}

bool decode_transaction_text(std::string_view text, CMutableTransaction& tx, std::string& error,
                             const std::string& folder)
{
    // Only a .txn file holds anything but hex digits and white space.
    const std::optional<std::string> hex = hex_digits(text);
    if (!hex) {
        txn_file file;
        if (!parse_txn_file(trim_blank(text), file, error, folder))
            return false;
        tx = std::move(file.tx);
        return true;
    }
    if (!decode_transaction_hex(*hex, tx)) {
        error = "Unable to decode transaction hex";
        return false;
    }
    return true;
}
