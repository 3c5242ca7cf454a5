/*
 * Finds variables by scanning the text once, word by word, without parsing it. The scan carries
 * the line number, the line's start and the previous word, and each new name takes the next slot.
 */
#include "workbench/tessel_variables.h"

#include <tessel/tessel_words.h>

#include <algorithm>

namespace {

bool is_word_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_word_start(char c)
{
    return is_word_char(c) && !(c >= '0' && c <= '9');
}

}  // namespace

std::vector<tessel_variable> tessel_variables(std::string_view source)
{
    std::vector<tessel_variable> found;
    std::size_t line = 0, line_start = 0;
    std::string_view previous;  // the word before, for a loop's variable
    for (std::size_t i = 0; i < source.size();) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            line_start = ++i;
        } else if (c == '#') {
            // Stops on the line feed, not past it, so the branch above still counts the line.
            i = std::min(source.find('\n', i), source.size());
        } else if (is_word_start(c) && (i == 0 || !is_word_char(source[i - 1]))) {
            std::size_t end = i;
            while (end < source.size() && is_word_char(source[end]))
                ++end;
            const std::string_view name = source.substr(i, end - i);
            // Only blanks are passed over, so an equals sign on the next line does not make this
            // word a variable.
            std::size_t next = end;
            while (next < source.size() && (source[next] == ' ' || source[next] == '\t'))
                ++next;
            // "name = ..." (not "=="), or "for name in ...".
            const bool assigned = (next < source.size() && source[next] == '=' &&
                                   (next + 1 == source.size() || source[next + 1] != '=')) ||
                                  previous == "for";
            // Only a name's first assignment counts. For a = 1, b = 2, a = 3 on three lines, a
            // gets slot 0 and b slot 1, and the third line adds nothing.
            if (assigned && name != tessel_tos &&
                std::none_of(found.begin(), found.end(), [name](const tessel_variable& v) { return v.name == name; }))
                found.push_back({std::string(name), found.size(), line, i - line_start, end - line_start});
            previous = name;
            i = end;
        } else {
            // Blanks keep the previous word, but any other character clears it, so a name counts
            // as a loop's variable only when nothing but space parts it from "for".
            if (c != ' ' && c != '\t')
                previous = {};
            ++i;
        }
    }
    return found;
}

std::string_view tessel_word_at(std::string_view line, std::size_t at, std::size_t& first)
{
    if (at > line.size())
        return {};
    // `at` may equal the line's length, so a position just after the last word still finds it: in
    // "x = ab", byte 6 gives "ab" with `first` 4. Beyond that, `first` is left alone.
    first = at;
    while (first > 0 && is_word_char(line[first - 1]))
        --first;
    std::size_t last = at;
    while (last < line.size() && is_word_char(line[last]))
        ++last;
    return line.substr(first, last - first);
}
