/*
 * Runs one interactive debugging session, from the command's arguments to its exit status. The
 * arguments are narrowed in stages: the consent options come out first, then the ordinary options,
 * then the single operand, and a stage that fails prints its reason and returns before a target is
 * built. The loaded target is lent to a console, which carries out the lines a reader delivers
 * until the input ends or the console asks to stop. SIGINT is caught from just before that loop
 * until the function returns.
 */
#include "command.h"
#include "debug_console.h"
#include "debug_target.h"
#include "environment_options.h"
#include "input_file.h"
#include "line_reader.h"
#include "options.h"
#include "workbench/echo_text.h"
#include "workbench/tessel_compile.h"

#include <tessel/environment_consent.h>

#include <csignal>

namespace {

constexpr const char* prompt = "(tessel) ";

// Ctrl+C stops a long run instead of the debugger, while it is running,
// and drops the line being typed at the prompt.
class interrupt_guard {
public:
    interrupt_guard()
    {
        // std::signal hands back the handler it replaces, which the destructor reinstates. The
        // lambda captures nothing because only then does it convert to the plain function pointer
        // std::signal takes, so both calls it makes have to work without an object.
        previous_ = std::signal(SIGINT, [](int) {
            debug_console::interrupt();
            interrupt_line_reading();
        });
    }
    ~interrupt_guard() { std::signal(SIGINT, previous_); }
    interrupt_guard(const interrupt_guard&) = delete;
    interrupt_guard& operator=(const interrupt_guard&) = delete;

private:
    void (*previous_)(int);
};

}  // namespace

int debug_command(const command_context& context)
{
    std::vector<std::string> args = context.args;
    environment_consent consent;
    // Takes its options out of the copy, so parse_options below sees only what is left;
    // context.args stays as it was given.
    if (const auto problem = take_environment_consent(args, consent)) {
        context.err << "tessel debug: " << *problem << '\n';
        return exit_usage;
    }
    parsed_options parsed;
    if (const auto problem = parse_options(args, command_named("debug").options, parsed)) {
        context.err << "tessel debug: " << *problem << '\n';
        return exit_usage;
    }
    if (const auto problem = operand_count_problem("debug", parsed.operands, 1, "one .script, .tsl or .spend file")) {
        context.err << *problem << '\n';
        return exit_usage;
    }
    const std::string& path = parsed.operands[0];
    std::string text, error;
    if (!read_operand_text(context, path, text))
        return exit_usage;
    // Declared before the console, which keeps a reference to it, so that it is destroyed after
    // the console.
    debug_target target;
    if (!load_debug_target(path, text, consent, target, error)) {
        context.err << terminal_text(input_name(path)) << ": " << terminal_text(error) << '\n';
        return exit_usage;
    }
    for (const std::string& warning : target.source.warnings)
        context.err << warning << '\n';
    if (target.tessel) {
        // Asked before begin() starts the first run, so a program that reads variables without
        // consent is turned away before any run of it.
        if (const std::string refusal = environment_refusal(consent, tessel_source(target.source.lines)); !refusal.empty()) {
            context.err << terminal_text(target.source.name) << ": " << refusal << '\n';
            return exit_failed;
        }
    }

    // A script read from standard input leaves the commands to the terminal.
    std::unique_ptr<line_reader> reader;
    if (path == standard_input_name) {
        reader = controlling_terminal_reader();
        if (!reader) {
            context.err << "tessel debug: the script came from standard input, so the commands need a terminal\n";
            return exit_usage;
        }
    } else {
        reader = context.terminal ? terminal_line_reader() : stream_line_reader(context.in, context.out);
    }

    debug_console console(target, context.out);
    if (!console.begin())
        return exit_failed;
    const interrupt_guard guard;
    while (true) {
        context.out.flush();
        const std::optional<std::string> line = reader->read(prompt);
        if (!line) {
            // Ctrl+D: the shell's prompt starts on a line of its own.
            if (context.terminal)
                context.out << '\n';
            break;
        }
        if (!console.execute(*line))
            break;
    }
    context.out.flush();
    return console.exit_status();
}
