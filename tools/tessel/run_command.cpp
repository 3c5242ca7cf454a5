#include "command.h"
#include "input_file.h"
#include "script_session.h"
#include "workbench/echo_text.h"
#include "workbench/script_file.h"

namespace {

bool is_spend_path(const std::string& path)
{
    return path.ends_with(".spend");
}

}  // namespace

int run_command(const command_context& context)
{
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, command_named("run").options, parsed)) {
        context.err << "tessel run: " << *problem << '\n';
        return exit_usage;
    }
    const auto options = read_session_options(parsed, "run", context.err);
    if (!options)
        return exit_usage;
    if (const auto problem = operand_count_problem("run", parsed.operands, 1, "one .script or .spend file")) {
        context.err << *problem << '\n';
        return exit_usage;
    }
    const std::string& path = parsed.operands[0];
    std::string text, error;
    if (!read_operand_text(context, path, text))
        return exit_usage;
    script_source source{input_name(path), {}, std::nullopt, std::nullopt};
    if (!is_spend_path(path)) {
        const script_file file = parse_script_file(text);
        if (std::string warning = stray_breakpoint_warning(terminal_text(source.name), file.stray_line); !warning.empty())
            source.warnings.push_back(std::move(warning));
        source.lines = file.lines;
    } else if (!read_spend_source(path, text, source, error)) {
        context.err << terminal_text(path) << ": " << terminal_text(error) << '\n';
        return exit_usage;
    }
    // Text after the breakpoints was most likely meant as script, and is
    // never run.
    for (const std::string& warning : source.warnings)
        context.err << warning << '\n';
    return run_session(source, *options, context);
}
