#include "bitcoin/transaction_json.h"
#include "bitcoin/stored_names.h"
#include "bitcoin/transaction_wire.h"
#include "bitcoin/txn_file.h"
#include "command.h"
#include "common/hex.h"
#include "bitcoin/echo_text.h"
#include "input_file.h"

#include <univalue.h>

#include <algorithm>

namespace {

bool all_hex(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return hex_digit_value(c) >= 0; });
}

// Editors and shells add white space around a hex line; it is no part of it.
std::string trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), blank).base();
    return std::string(first, last);
}

}  // namespace

int tx_command(const command_context& context)
{
    if (context.args.size() != 1 || context.args[0].starts_with("--")) {
        context.err << "tessel tx: expected one .txn file or transaction hex; try 'tessel tx --help'\n";
        return exit_usage;
    }
    const std::string& arg = context.args[0];
    txn_file file;
    if (!arg.empty() && all_hex(arg)) {
        if (!decode_transaction_hex(arg, file.tx)) {
            context.err << "<hex>: Unable to decode transaction hex\n";
            return exit_failed;
        }
    } else {
        const std::string name = arg == standard_input_name ? "<stdin>" : terminal_text(arg);
        std::string text, error;
        if (!read_input(arg, context.in, text, error)) {
            context.err << name << ": cannot read: " << error << '\n';
            return exit_usage;
        }
        // Read as the studio reads a .txn: linked scripts replace theirs,
        // names relative to the file's folder. Shells and editors add white
        // space around a bare hex line; it is no part of it.
        const std::string folder = arg == standard_input_name ? std::string() : document_folder(arg);
        if (!parse_txn_file(trimmed(text), file, error, folder)) {
            context.err << name << ": " << terminal_text(error) << '\n';
            return exit_failed;
        }
    }
    context.out << transaction_to_json(file.tx).write() << '\n';
    return exit_ok;
}
