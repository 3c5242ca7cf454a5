/*
 * Copies the lines into a vector of their own, asking for each by index from 0 up.
 */
#include "debugger/script_lines.h"

std::vector<std::string> all_lines(const script_lines& lines)
{
    std::vector<std::string> text;
    text.reserve(static_cast<std::size_t>(lines.line_count()));
    for (int line = 0; line < lines.line_count(); ++line)
        text.push_back(lines.line_text(line));
    return text;
}
