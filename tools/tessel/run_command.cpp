#include "command.h"
#include "bitcoin/script_file.h"
#include "script_session.h"

int run_command(const command_context& context)
{
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, session_switches, session_valued, parsed)) {
        context.err << "tessel run: " << *problem << '\n';
        return exit_usage;
    }
    const auto options = read_session_options(parsed, "run", context.err);
    if (!options)
        return exit_usage;
    if (parsed.operands.size() != 1) {
        context.err << "tessel run: expected one .script file; try 'tessel run --help'\n";
        return exit_usage;
    }
    const std::string& path = parsed.operands[0];
    std::vector<std::string> lines;
    std::string error;
    if (!read_script_lines(path, lines, error)) {
        context.err << path << ": cannot read: " << error << '\n';
        return exit_usage;
    }
    return run_session({path, std::move(lines), std::nullopt}, *options, context);
}
