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
    // The number (from 1) of the first line after the marker that is not a
    // breakpoint number: script text that a line reading "Breakpoints" cut
    // off, most likely. It names no breakpoint.
    std::optional<std::size_t> stray_line = std::nullopt;
};

// The document in `text`. Lines end at line feeds and carriage returns
// ending a line are dropped, as reading in text mode would drop one. A
// breakpoint line holds decimal digits, white space around them allowed (a
// number too large for an index saturates); empty lines are skipped, and
// any other line is no breakpoint but the first is noted as `stray_line`.
// A document without lines has one empty line. Reading never fails.
script_file parse_script_file(std::string_view text);

// What the tool and the studio say of a document `name` whose stray_line is
// `line`: "NAME:N: warning: not a breakpoint number; a line reading
// 'Breakpoints' ended the script"; empty for none.
std::string stray_breakpoint_warning(std::string_view name, std::optional<std::size_t> line);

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
