/*
 * Reads and writes script documents: script lines, a marker line, then breakpoint numbers. Parsing
 * splits the text into lines, finds the first marker, reads the numbers after it and then removes
 * that tail from the lines. Writing puts the same parts back in order, so a script line that
 * itself matches the marker has to be ruled out beforehand with the problem check, which uses the
 * same test as the parser.
 */
#include "workbench/script_file.h"

#include "base/file_io.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::string_view breakpoints_marker = "Breakpoints";

// The whole line has to match, so "Breakpoints " with a trailing space is still script. Only ASCII
// letters are folded, which keeps the result independent of the locale.
bool is_breakpoints_line(const std::string& line)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return line.size() == breakpoints_marker.size() &&
           std::equal(line.begin(), line.end(), breakpoints_marker.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

// Digits with white space around them, as the studio writes a breakpoint
// and editors may leave it; false for anything else.
bool parse_breakpoint(const std::string& line, std::uint64_t& index)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t i = 0, end = line.size();
    while (i < end && blank(line[i]))
        ++i;
    while (end > i && blank(line[end - 1]))
        --end;
    if (i == end)
        return false;
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    index = 0;
    for (; i < end; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        const unsigned digit = static_cast<unsigned>(line[i] - '0');
        // Tests before multiplying, so the product cannot wrap. With the index at
        // 1844674407370955161, a digit 5 still fits and gives exactly the maximum, while a digit 6
        // saturates. Once there, further digits leave it at the maximum, but a later non-digit
        // still rejects the line.
        index = index > (max - digit) / 10 ? max : index * 10 + digit;
    }
    return true;
}

}  // namespace

std::vector<std::string> split_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop ends with the text, so a final line feed adds no empty line: "a\n" gives one line,
    // "a\n\nb" gives three, the middle one empty.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        // Every carriage return ending a line goes, not only that of a CR LF:
        // one left behind would be lost on the next save and reload.
        while (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text, start, end - start);
        start = next;
    }
    return lines;
}


script_file parse_script_file(std::string_view text)
{
    script_file file;
    file.lines = split_lines(text);
    const auto marker = std::find_if(file.lines.begin(), file.lines.end(), is_breakpoints_line);
    if (marker != file.lines.end()) {
        for (auto line = marker + 1; line != file.lines.end(); ++line) {
            std::uint64_t index = 0;
            // The set merges repeated numbers. A second marker line is no number either, so it can
            // become the stray line.
            if (parse_breakpoint(*line, index))
                file.breakpoints.insert(index);
            else if (!line->empty() && !file.stray_line)
                file.stray_line = static_cast<std::size_t>(line - file.lines.begin()) + 1;
        }
        // Erasing comes last because it invalidates the iterators that the stray line's number is
        // counted from; that number refers to the document as read, marker included.
        file.lines.erase(marker, file.lines.end());
    }
    if (file.lines.empty())
        file.lines.emplace_back();
    return file;
}

std::string format_script_file(const script_file& file)
{
    // No line feed follows the last number, and none is needed to read it back. A file with one
    // empty line and no breakpoints becomes "\nBreakpoints", which parses to the same file.
    std::string text;
    for (const std::string& line : file.lines) {
        text += line;
        text += '\n';
    }
    text += breakpoints_marker;
    for (const std::uint64_t index : file.breakpoints) {
        text += '\n';
        text += std::to_string(index);
    }
    return text;
}

std::string stray_breakpoint_warning(std::string_view name, std::optional<std::size_t> line)
{
    if (!line)
        return {};
    return std::string(name) + ":" + std::to_string(*line) +
           ": warning: not a breakpoint number; a line reading 'Breakpoints' ended the script";
}

std::string script_file_problem(const script_file& file)
{
    const auto marker = std::find_if(file.lines.begin(), file.lines.end(), is_breakpoints_line);
    if (marker == file.lines.end())
        return {};
    return "line " + std::to_string(marker - file.lines.begin() + 1) + " reads '" + *marker +
           "', which ends a script file; change it before saving";
}


// On failure `lines` keeps what it held. Breakpoints and a stray line in the document are dropped
// here without a word.
bool read_script_lines(const std::string& path, std::vector<std::string>& lines, std::string& error)
{
    std::string text;
    if (!read_named_file(path, text, error))
        return false;
    lines = parse_script_file(text).lines;
    return true;
}
