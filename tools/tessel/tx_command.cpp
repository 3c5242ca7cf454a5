#include "bitcoin/script_file.h"
#include "bitcoin/transaction_json.h"
#include "bitcoin/transaction_wire.h"
#include "command.h"
#include "common/hex.h"
#include "echo_text.h"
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
    std::string name = "<hex>";
    std::string hex = arg;
    if (arg.empty() || !all_hex(arg)) {
        name = arg == standard_input_name ? "<stdin>" : terminal_text(arg);
        std::string text, error;
        if (!read_input(arg, context.in, text, error)) {
            context.err << name << ": cannot read: " << error << '\n';
            return exit_usage;
        }
        // Linked script lines after the hex need the transaction editor's reader.
        const std::vector<std::string> lines = split_lines(text);
        hex = lines.empty() ? std::string() : trimmed(lines[0]);
    }
    CMutableTransaction tx;
    if (!decode_transaction_hex(hex, tx)) {
        context.err << name << ": Unable to decode transaction hex\n";
        return exit_failed;
    }
    context.out << transaction_to_json(tx).write() << '\n';
    return exit_ok;
}
