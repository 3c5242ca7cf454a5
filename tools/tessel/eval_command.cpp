#include "bitcoin/script_file.h"
#include "command.h"
#include "bitcoin/echo_text.h"
#include "input_file.h"
#include "script_session.h"

#include <tessel/hex.h>

#include <algorithm>

namespace {

// Script bytes as hex: a leading "0x" and, in a file, white space are allowed.
bool decode_script_hex(std::string text, std::vector<unsigned char>& bytes)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    std::string_view digits = text;
    if (digits.starts_with("0x") || digits.starts_with("0X"))
        digits.remove_prefix(2);
    return decode_hex(digits, bytes);
}

}  // namespace

int eval_command(const command_context& context)
{
    std::vector<std::string_view> valued = session_valued;
    valued.push_back("--hex");
    valued.push_back("--hex-file");
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, session_switches, valued, parsed)) {
        context.err << "tessel eval: " << *problem << '\n';
        return exit_usage;
    }
    const auto options = read_session_options(parsed, "eval", context.err);
    if (!options)
        return exit_usage;

    const std::size_t sources = parsed.operands.size() + parsed.has("--hex") + parsed.has("--hex-file");
    if (sources != 1) {
        context.err << "tessel eval: expected script text, --hex HEX or --hex-file FILE; try 'tessel eval --help'\n";
        return exit_usage;
    }
    if (!parsed.operands.empty())
        return run_session({"<text>", split_lines(parsed.operands[0]), std::nullopt, std::nullopt}, *options, context);

    std::string hex, name = "<hex>";
    if (parsed.has("--hex")) {
        hex = parsed.options.at("--hex");
    } else {
        const std::string& path = parsed.options.at("--hex-file");
        name = path == standard_input_name ? "<stdin>" : path;
        std::string error;
        if (!read_input(path, context.in, hex, error)) {
            context.err << terminal_text(path) << ": cannot read: " << error << '\n';
            return exit_usage;
        }
    }
    std::vector<unsigned char> bytes;
    if (!decode_script_hex(hex, bytes)) {
        context.err << "tessel eval: " << (parsed.has("--hex") ? "--hex" : terminal_text(name))
                    << " takes pairs of hex digits, not '" << terminal_text(hex, 40) << "'\n";
        return exit_usage;
    }
    return run_session({name, {hex}, CScript(bytes), std::nullopt}, *options, context);
}
