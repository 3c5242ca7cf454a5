/*
 * Tidies the blanks of one script line without changing what it compiles to. The line is split at
 * its first '#', the words before it are joined by single spaces, and the comment is put back
 * after them. Both forms are then compiled, and the new one is returned only when the bytes agree.
 */
#include "workbench/script_format.h"

#include "workbench/script_text.h"

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::string format_script_line(std::string_view line)
{
    const std::size_t hash = line.find('#');
    const std::string_view code = line.substr(0, hash);
    std::string_view comment = hash == std::string_view::npos ? std::string_view() : line.substr(hash);
    while (!comment.empty() && is_blank(comment.back()))
        comment.remove_suffix(1);

    std::size_t at = 0;
    while (at < code.size() && is_blank(code[at]))
        ++at;
    // Indentation is kept as typed: "  OP_DUP   OP_ADD  # x " becomes "  OP_DUP OP_ADD # x".
    std::string formatted(code.substr(0, at));
    bool words = false;
    while (at < code.size()) {
        std::size_t end = at;
        while (end < code.size() && !is_blank(code[end]))
            ++end;
        if (words)
            formatted += ' ';
        formatted += code.substr(at, end - at);
        words = true;
        at = end;
        while (at < code.size() && is_blank(code[at]))
            ++at;
    }
    if (!comment.empty())
        formatted += (words ? " " : "") + std::string(comment);
    else if (!words)
        formatted.clear();  // a blank line keeps no blanks

    // A line that does not compile, such as one still being typed, comes back untouched.
    const compiled_script_text before = compile_script_text(line), after = compile_script_text(formatted);
    if (!before.ok || !after.ok || before.script != after.script)
        return std::string(line);
    return formatted;
}
