/*
 * Turns script text into hex and hex back into script text. Both commands take their single
 * operand through read_operand, which checks the arguments and reads standard input for "-"; a
 * failure there ends with exit_usage, while an operand that was read but does not convert ends
 * with exit_failed. A result is written only once the whole input has converted.
 */
#include "command.h"
#include "input_file.h"
#include "options.h"
#include "script_session.h"
#include "workbench/echo_text.h"
#include "workbench/script_file.h"
#include "workbench/script_text.h"
#include "workbench/transaction_text.h"

#include <tessel/hex.h>

namespace {

// The one operand, or standard input for "-"; false with the message
// printed when it cannot be read.
bool read_operand(const command_context& context, std::string_view command, std::string_view what,
                  std::string& text, std::string& name)
{
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, command_named(command).options, parsed)) {
        context.err << "tessel " << command << ": " << *problem << "; try 'tessel " << command << " --help'\n";
        return false;
    }
    if (const auto problem = operand_count_problem(command, parsed.operands, 1, std::string(what) + " or -")) {
        context.err << *problem << '\n';
        return false;
    }
    text = parsed.operands[0];
    name = "<text>";
    // Any other operand is the data itself, not a file name, so messages call it <text>.
    if (text != standard_input_name)
        return true;
    // Take the name first: text still holds the operand here, and the next call is handed text to
    // fill.
    name = input_name(text);
    return read_operand_text(context, standard_input_name, text);
}

}  // namespace

int asm_command(const command_context& context)
{
    std::string text, name;
    if (!read_operand(context, "asm", "script text", text, name))
        return exit_usage;
    // Each line compiles alone, as tessel run compiles them.
    CScript script;
    const std::vector<std::string> lines = split_lines(text);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const compiled_script_text compiled = compile_script_text(lines[line]);
        if (!compiled.ok) {
            context.err << name << ':' << line + 1 << ": " << terminal_text(compiled.message)
                        << parse_failure_place(lines[line]) << '\n';
            return exit_failed;
        }
        // The lines' bytes join without a separator, so the hex printed below is one script.
        script.append(compiled.script.begin(), compiled.script.end());
    }
    context.out << encode_hex(std::vector<unsigned char>(script.begin(), script.end())) << '\n';
    return exit_ok;
}

int disasm_command(const command_context& context)
{
    std::string hex, name;
    if (!read_operand(context, "disasm", "script hex", hex, name))
        return exit_usage;
    std::vector<unsigned char> bytes;
    if (!decode_hex_text(hex, bytes)) {
        context.err << "tessel disasm: " << name << " takes pairs of hex digits, not '" << terminal_text(hex, 40)
                    << "'\n";
        return exit_failed;
    }
    context.out << script_to_exact_text(CScript(bytes)) << '\n';
    return exit_ok;
}
