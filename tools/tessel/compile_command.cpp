#include "base/file_io.h"
#include "command.h"
#include "environment_options.h"
#include "input_file.h"
#include "options.h"
#include "workbench/echo_text.h"
#include "workbench/tessel_compile.h"

#include <tessel/tessel_compiler.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace {

// Why the listing may not go to `output`, or nothing when it may: an
// existing target must be a regular file (a device, FIFO, socket or folder
// would be replaced by a file or block the tool) and must not be the program
// itself, whatever link or spelling of the path names it, also when the
// program comes through standard input ("- -o prog.tsl < prog.tsl").
std::optional<std::string> refused_target(const std::string& output, const std::string& source)
{
    struct stat target;
    if (::stat(output.c_str(), &target) != 0)
        return std::nullopt;  // a new file, or one the writer reports on
    if (!S_ISREG(target.st_mode))
        return "is not a regular file; write the listing elsewhere, or to standard output with -o -";
    struct stat program;
    const int found = source == standard_input_name ? ::fstat(STDIN_FILENO, &program)
                                                    : ::stat(source.c_str(), &program);
    if (found == 0 && program.st_dev == target.st_dev && program.st_ino == target.st_ino)
        return "is the program being compiled; refusing to replace it with its listing";
    return std::nullopt;
}

}  // namespace

int compile_command(const command_context& context)
{
    std::vector<std::string> args = context.args;
    // The factory is what the engine library exports; it makes a Tessel_compiler.
    const std::unique_ptr<script_engine_debugger> owner(create_Tessel_compiler());
    Tessel_compiler& compiler = static_cast<Tessel_compiler&>(*owner);
    if (const auto problem = take_environment_consent(args, compiler.consent)) {
        context.err << "tessel compile: " << *problem << '\n';
        return exit_usage;
    }
    parsed_options parsed;
    if (const auto problem = parse_options(args, command_named("compile").options, parsed)) {
        context.err << "tessel compile: " << *problem << '\n';
        return exit_usage;
    }
    if (const auto problem = operand_count_problem("compile", parsed.operands, 1, "one .tsl file")) {
        context.err << *problem << '\n';
        return exit_usage;
    }
    const std::string& path = parsed.operands[0];
    const bool from_stdin = path == standard_input_name;
    const std::string name = terminal_text(input_name(path));
    std::optional<std::string> named_output;  // the last -o or --output
    for (const auto& [option, value] : parsed.given)
        if (option == "-o" || option == "--output")
            named_output = value;
    // A program from standard input has no name to put the listing beside.
    const std::string output = named_output ? *named_output
                               : from_stdin           ? standard_output_name
                                                      : listing_path(path);
    // A name for one of our own streams (-o /dev/stdout, or the very file
    // the shell sent standard output to) is written as that stream: a
    // replaced file would lose what the caller wrote there before.
    const std::optional<int> stream =
        output == standard_output_name ? std::optional<int>(STDOUT_FILENO) : standard_stream_behind(output);
    if (!stream) {
        if (const auto refusal = refused_target(output, path)) {
            context.err << "tessel compile: " << terminal_text(output) << ' ' << *refusal << '\n';
            return exit_usage;
        }
    }

    std::string text, error;
    if (!read_operand_text(context, path, text))
        return exit_usage;
    if (parsed.has("--assertions"))
        compiler.set_options(compiler.options() | Tessel_compiler::option_compile_assertions);
    const std::string program = tessel_source(text);
    // Asked before compiling, so the message names every variable at once.
    if (const std::string refusal = environment_refusal(compiler.consent, program); !refusal.empty()) {
        context.err << name << ": " << refusal << '\n';
        return exit_failed;
    }
    std::string listing;
    const outcome result = compile_tessel(compiler, program, listing);
    if (!result.ok) {
        context.err << name << ": " << terminal_text(result.message) << '\n';
        return exit_failed;
    }
    if (stream) {
        (*stream == STDERR_FILENO ? context.err : context.out) << listing;
        return exit_ok;
    }
    if (!write_file_atomically(output, listing, error)) {
        context.err << terminal_text(output) << ": cannot write: " << error << '\n';
        return exit_usage;
    }
    return exit_ok;
}
