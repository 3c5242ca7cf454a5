/*
 * Evaluates a script given directly on the command line, as text or as hex bytes, by packing it
 * into a source and passing that to run_session, whose result becomes the exit status. Exactly one
 * way of giving the script is accepted, and options are checked before any input is read.
 */
#include "command.h"
#include "input_file.h"
#include "script_session.h"
#include "workbench/echo_text.h"
#include "workbench/script_file.h"
#include "workbench/transaction_text.h"

#include <tessel/hex.h>

#include <algorithm>

int eval_command(const command_context& context)
{
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, command_named("eval").options, parsed)) {
        context.err << "tessel eval: " << *problem << '\n';
        return exit_usage;
    }
    const auto options = read_session_options(parsed, "eval", context.err);
    if (!options)
        return exit_usage;

    // Script text, or bytes from --hex or --hex-file: one of them.
    const std::size_t byte_sources = parsed.has("--hex") + parsed.has("--hex-file");
    // One operand is expected without a byte option and none with one, so text beside --hex is
    // refused here. Giving both byte options passes this check, which is why the count is tested
    // again below.
    const auto problem = operand_count_problem("eval", parsed.operands, byte_sources == 0 ? 1 : 0,
                                               "script text, --hex HEX or --hex-file FILE");
    if (problem || byte_sources > 1) {
        context.err << problem.value_or("tessel eval: give --hex or --hex-file, not both; try 'tessel eval --help'")
                    << '\n';
        return exit_usage;
    }
    if (!parsed.operands.empty()) {
        // "-" reads the text from standard input, as for tessel run.
        std::string text = parsed.operands[0];
        // Settled before the read, which replaces the "-" in `text` with the script itself.
        const bool from_stdin = text == standard_input_name;
        if (from_stdin && !read_operand_text(context, standard_input_name, text))
            return exit_usage;
        return run_session({from_stdin ? "<stdin>" : "<text>", split_lines(text), std::nullopt, std::nullopt, {}},
                           *options, context);
    }

    std::string hex, name = "<hex>";
    if (parsed.has("--hex")) {
        hex = parsed.options.at("--hex");
    } else {
        const std::string& path = parsed.options.at("--hex-file");
        name = input_name(path);
        if (!read_operand_text(context, path, hex))
            return exit_usage;
    }
    std::vector<unsigned char> bytes;
    // Bad digits return exit_failed, unlike the mistakes in usage above. The message names --hex
    // or the file, whichever supplied them.
    if (!decode_hex_text(hex, bytes)) {
        context.err << "tessel eval: " << (parsed.has("--hex") ? "--hex" : terminal_text(name))
                    << " takes pairs of hex digits, not '" << terminal_text(hex, 40) << "'\n";
        return exit_failed;
    }
    // The hex text serves as the only line of the source, with the decoded bytes beside it as the
    // script; the text form above leaves that script empty.
    return run_session({name, {hex}, CScript(bytes), std::nullopt, {}}, *options, context);
}
