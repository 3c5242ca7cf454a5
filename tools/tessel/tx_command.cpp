#include "bitcoin/script_file.h"
#include "bitcoin/transaction_json.h"
#include "bitcoin/transaction_text.h"
#include "bitcoin/transaction_wire.h"
#include "command.h"
#include "transaction_argument.h"

#include <univalue.h>

int tx_command(const command_context& context)
{
    if (context.args.size() != 1 || context.args[0].starts_with("--")) {
        context.err << "tessel tx: expected one .txn file or transaction hex; try 'tessel tx --help'\n";
        return exit_usage;
    }
    transaction_argument argument;
    std::string error;
    if (!read_transaction_argument(context.args[0], context.in, argument, error)) {
        context.err << argument.name << ": cannot read: " << error << '\n';
        return exit_usage;
    }
    std::string hex = argument.text;
    if (argument.from_file) {
        // Linked script lines after the hex need the transaction editor's reader.
        const std::vector<std::string> lines = split_lines(argument.text);
        hex = lines.empty() ? std::string() : trim_blank(lines[0]);
    }
    CMutableTransaction tx;
    if (!decode_transaction_hex(hex, tx)) {
        context.err << argument.name << ": Unable to decode transaction hex\n";
        return exit_failed;
    }
    context.out << transaction_to_json(tx).write() << '\n';
    return exit_ok;
}
