#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A .script document: the script lines, then a line that reads "Breakpoints"
// (any case), then one zero-based line index per line. The tool, the studio's
// script documents and the blocks of its spend documents all read and write
// it here.
struct script_file {
    std::vector<std::string> lines;
    std::set<std::uint64_t> breakpoints;
};

// The document in `text`. Lines end at line feeds and carriage returns
// ending a line are dropped, as reading in text mode would drop one. A breakpoint
// line is read as a decimal number after any leading white space, up to the
// first character that is not a digit; text without digits reads as 0 and a
// negative number is ignored. A document without lines has one empty line.
// Reading never fails.
script_file parse_script_file(std::string_view text);

// The number (from 1) of the first line after the marker in `text` that is
// not a breakpoint number as the studio writes them (digits, or nothing):
// script text that a line reading "Breakpoints" cut off, most likely.
std::optional<std::size_t> stray_breakpoint_line(std::string_view text);

// Each line followed by a line feed, then "Breakpoints", then each breakpoint
// in ascending order after a line feed; no line feed at the end.
// REQUIRES: script_file_problem(file) is empty, or lines are lost.
std::string format_script_file(const script_file& file);

// Why `file` cannot be written without losing lines, or empty: a line that
// reads "Breakpoints" would end the script there ("line N reads
// 'Breakpoints', which ends a script file; change it before saving").
std::string script_file_problem(const script_file& file);

// The script lines of the .script document at `path`, a file that another
// document names (read_named_file); false with a message when the file
// cannot be read.
bool read_script_lines(const std::string& path, std::vector<std::string>& lines, std::string& error);


// `text` split at line feeds, each line without its trailing carriage returns.
std::vector<std::string> split_lines(std::string_view text);
