#include "bitcoin/hex.h"
#include "command.h"
#include "bitcoin/script_file.h"
#include "script_session.h"

int eval_command(const command_context& context)
{
    std::vector<std::string_view> valued = session_valued;
    valued.push_back("--hex");
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, session_switches, valued, parsed)) {
        context.err << "tessel eval: " << *problem << '\n';
        return exit_usage;
    }
    const auto options = read_session_options(parsed, "eval", context.err);
    if (!options)
        return exit_usage;

    const auto hex = parsed.options.find("--hex");
    if (parsed.operands.size() != (hex == parsed.options.end() ? 1u : 0u)) {
        context.err << "tessel eval: expected script text or --hex HEX; try 'tessel eval --help'\n";
        return exit_usage;
    }
    if (hex == parsed.options.end())
        return run_session({"<text>", split_lines(parsed.operands[0]), std::nullopt}, *options, context);

    std::vector<unsigned char> bytes;
    if (!decode_hex(hex->second, bytes)) {
        context.err << "tessel eval: --hex takes pairs of hex digits, not '" << hex->second << "'\n";
        return exit_usage;
    }
    return run_session({"<hex>", {hex->second}, CScript(bytes)}, *options, context);
}
