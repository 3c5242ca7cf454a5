/*
 * Prints one transaction, given as hex or as a file, as a line of JSON. The options and the
 * operand count are checked before any input is read, and nothing goes to the output stream until
 * decoding has succeeded.
 */
#include "command.h"
#include "options.h"
#include "transaction_argument.h"
#include "workbench/echo_text.h"
#include "workbench/transaction_json.h"
#include "workbench/transaction_text.h"

#include <univalue.h>

int tx_command(const command_context& context)
{
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, command_named("tx").options, parsed)) {
        context.err << "tessel tx: " << *problem << "; try 'tessel tx --help'\n";
        return exit_usage;
    }
    if (const auto problem = operand_count_problem("tx", parsed.operands, 1, "one .txn file or transaction hex")) {
        context.err << *problem << '\n';
        return exit_usage;
    }
    transaction_argument argument;
    std::string error;
    if (!read_transaction_argument(parsed.operands[0], context.in, argument, error)) {
        context.err << argument.name << ": cannot read: " << error << '\n';
        // Input that cannot be read counts as a mistake in the command line, while input that was
        // read but does not decode gives `exit_failed` below.
        return exit_usage;
    }
    // A .txn file is read as the studio reads it: linked scripts replace
    // theirs, named relative to the file's folder.
    CMutableTransaction tx;
    if (!decode_transaction_text(argument.text, tx, error, argument.folder)) {
        context.err << argument.name << ": " << terminal_text(error) << '\n';
        return exit_failed;
    }
    context.out << transaction_to_json(tx).write() << '\n';
    return exit_ok;
}
