/*
 * Prints the named script flags as a table, with the bit of each and whether the engine sets it by
 * default, then the two default sets in hex and by name. Options and operands are checked first,
 * so a usage error leaves the output stream untouched.
 */
#include "command.h"
#include "options.h"
#include "workbench/script_flag_text.h"

#include <tessel/script_flags.h>

#include <iomanip>

int flags_command(const command_context& context)
{
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, command_named("flags").options, parsed)) {
        context.err << "tessel flags: " << *problem << "; try 'tessel flags --help'\n";
        return exit_usage;
    }
    if (const auto problem = operand_count_problem("flags", parsed.operands, 0, "")) {
        context.err << *problem << '\n';
        return exit_usage;
    }
    std::ostream& out = context.out;
    // The stream keeps std::left for the rows below, but setw pads just the next item, so it is
    // repeated for each column.
    out << std::left << std::setw(20) << "name" << std::setw(8) << "bit" << "default\n";
    for (const auto& flag : script_flag_names) {
        out << std::setw(20) << flag.name;
        if ((engine_default_flags & flag.bit) != 0)
            out << std::setw(8) << flags_to_hex(flag.bit) << "yes\n";
        else
            out << flags_to_hex(flag.bit) << '\n';
    }
    out << "\ndefault: " << flags_to_hex(engine_default_flags) << " = " << flags_to_text(engine_default_flags)
        << "\nverify default: " << flags_to_hex(verify_default_flags)
        << " = default," << flags_to_text(verify_default_flags & ~engine_default_flags) << '\n';
    return exit_ok;
}
