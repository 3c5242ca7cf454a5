#include "bitcoin/file_io.h"
#include "bitcoin/script_file.h"
#include "command.h"
#include "compiler/tessel_compiler.h"
#include "options.h"

#include <memory>
#include <sstream>

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

}  // namespace

int compile_command(const command_context& context)
{
    // "-o" is the conventional short form; the shared option parser only
    // knows "--" options.
    std::vector<std::string> args = context.args;
    for (std::string& a : args) {
        if (a == "--")
            break;
        if (a == "-o")
            a = "--output";
    }
    parsed_options parsed;
    if (const auto problem = parse_options(args, {"--assertions"}, {"--output"}, parsed)) {
        context.err << "tessel compile: " << *problem << '\n';
        return exit_usage;
    }
    if (parsed.operands.size() != 1) {
        context.err << "tessel compile: expected one .tsl file; try 'tessel compile --help'\n";
        return exit_usage;
    }
    const std::string& path = parsed.operands[0];
    const std::string output = parsed.has("--output") ? parsed.options.at("--output") : path + ".script";

    // The studio saves breakpoints after the source; they are not Tessel.
    std::vector<std::string> lines;
    std::string error;
    if (!read_script_lines(path, lines, error)) {
        context.err << path << ": cannot read: " << error << '\n';
        return exit_usage;
    }
    const std::unique_ptr<script_engine_debugger> compiler(create_Tessel_compiler());
    if (parsed.has("--assertions"))
        compiler->set_options(compiler->options() | Tessel_compiler::option_compile_assertions);
    std::istringstream source(joined(lines));
    std::ostringstream listing;
    const command_result result = compiler->compile(source, listing);
    if (!result.first) {
        context.err << path << ": " << result.second;
        return exit_failed;
    }
    if (!write_file_atomically(output, listing.str(), error)) {
        context.err << output << ": cannot write: " << error << '\n';
        return exit_usage;
    }
    return exit_ok;
}
