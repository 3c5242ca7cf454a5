#include "bitcoin/script_file.h"
#include "command.h"
#include "echo_text.h"
#include "input_file.h"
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
    std::string text, error;
    if (!read_input(path, context.in, text, error)) {
        context.err << terminal_text(path) << ": cannot read: " << error << '\n';
        return exit_usage;
    }
    const std::string name = path == standard_input_name ? "<stdin>" : path;
    return run_session({name, parse_script_file(text).lines, std::nullopt}, *options, context);
}
