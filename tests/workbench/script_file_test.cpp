#include "workbench/script_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lines = std::vector<std::string>;
using indices = std::set<std::uint64_t>;

TEST(script_file, reads_lines_and_breakpoints)
{
    const struct {
        const char* text;
        lines script;
        indices breakpoints;
        std::optional<std::size_t> stray_line = std::nullopt;
    } cases[] = {
        {"", {""}, {}},
        {"OP_1\nOP_2", {"OP_1", "OP_2"}, {}},
        {"OP_1\r\n# note\r\n\r\nOP_2\r\n", {"OP_1", "# note", "", "OP_2"}, {}},
        // A stray carriage return before the CR LF goes too, else a save
        // and reload would change the line; one inside a line stays.
        {"a\r\r\nb\rc\r\r", {"a", "b\rc"}, {}},
        {"OP_1\nBreakpoints\n0\n1", {"OP_1"}, {0, 1}},
        // The marker in any case, even on the first line.
        {"bREAKPOINTS\n4", {""}, {4}},
        // White space around the digits is allowed and empty lines are
        // skipped; a number too large saturates.
        {"a\nBreakpoints\n  7 \n\n 2\t\n18446744073709551616", {"a"}, {7, 2, 18446744073709551615u}},
        // Anything else names no line: no breakpoint is made up from it.
        {"a\nBreakpoints\n7x\n-3\nabc\n+2\n5", {"a"}, {5}, 3},
        // Only the first marker switches; a later one is stray text.
        {"a\nBreakpoints\n\nBreakpoints\n3\r\n", {"a"}, {3}, 4},
        {"a\n Breakpoints", {"a", " Breakpoints"}, {}},
    };
    for (const auto& c : cases) {
        const script_file file = parse_script_file(c.text);
        EXPECT_EQ(file.lines, c.script) << c.text;
        EXPECT_EQ(file.breakpoints, c.breakpoints) << c.text;
        EXPECT_EQ(file.stray_line, c.stray_line) << c.text;
    }
}

TEST(script_file, writes_what_it_reads)
{
    const script_file file{{"OP_DUP # two", ""}, {1, 0}};
    const std::string text = format_script_file(file);
    EXPECT_EQ(text, "OP_DUP # two\n\nBreakpoints\n0\n1");
    const script_file back = parse_script_file(text);
    EXPECT_EQ(back.lines, file.lines);
    EXPECT_EQ(back.breakpoints, file.breakpoints);

    EXPECT_EQ(format_script_file({{"x"}, {}}), "x\nBreakpoints");
}

TEST(script_file, a_line_reading_breakpoints_cannot_be_written)
{
    const struct {
        script_file file;
        std::string problem;
    } cases[] = {
        {{{"OP_1", "OP_2"}, {}}, ""},
        {{{"OP_1", " Breakpoints", "Breakpoints x"}, {}}, ""},
        {{{"OP_1", "Breakpoints", "OP_2"}, {0}},
         "line 2 reads 'Breakpoints', which ends a script file; change it before saving"},
        {{{"bREAKPOINTS"}, {}}, "line 1 reads 'bREAKPOINTS', which ends a script file; change it before saving"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script_file_problem(c.file), c.problem) << c.problem;
}

TEST(script_file, stray_text_after_the_marker_is_warned_of)
{
    const auto warning = [](const char* text) {
        return stray_breakpoint_warning("x.script", parse_script_file(text).stray_line);
    };
    EXPECT_EQ(warning("OP_1\nBreakpoints\n0\n12\n"), "");
    EXPECT_EQ(warning("OP_1\nBreakpoints\nOP_2\nBreakpoints\n0"),
              "x.script:3: warning: not a breakpoint number; a line reading 'Breakpoints' ended the script");
}

}  // namespace
