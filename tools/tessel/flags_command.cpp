#include "command.h"
#include "options.h"

#include <tessel/script_flags.h>

#include <iomanip>
#include <sstream>

namespace {

std::string hex(std::uint32_t value)
{
    std::ostringstream text;
    text << std::hex << value;
    return text.str();
}

}  // namespace

int flags_command(const command_context& context)
{
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, {}, {}, parsed)) {
        context.err << "tessel flags: " << *problem << "; try 'tessel flags --help'\n";
        return exit_usage;
    }
    if (const auto problem = operand_count_problem("flags", parsed.operands, 0, "")) {
        context.err << *problem << '\n';
        return exit_usage;
    }
    std::ostream& out = context.out;
    out << std::left << std::setw(20) << "name" << std::setw(8) << "bit" << "default\n";
    std::string defaults;
    for (const auto& flag : script_flag_names) {
        out << std::setw(20) << flag.name;
        if ((engine_default_flags & flag.bit) != 0) {
            out << std::setw(8) << hex(flag.bit) << "yes\n";
            defaults += (defaults.empty() ? "" : ",") + std::string(flag.name);
        } else {
            out << hex(flag.bit) << '\n';
        }
    }
    out << "\ndefault: " << hex(engine_default_flags) << " = " << defaults << '\n';
    return exit_ok;
}
