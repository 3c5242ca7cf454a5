#include "bitcoin/script_file.h"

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
        // Leading white space is skipped, reading stops at the first
        // non-digit, no digits reads 0, a negative number names no line.
        {"a\nBreakpoints\n  7x\n-3\nabc\n+2\n18446744073709551616", {"a"}, {7, 0, 2, 18446744073709551615u}},
        // Only the first marker switches; a later one is a number line.
        {"a\nBreakpoints\n\nBreakpoints\n3\r\n", {"a"}, {0, 3}},
        {"a\n Breakpoints", {"a", " Breakpoints"}, {}},
    };
    for (const auto& c : cases) {
        const script_file file = parse_script_file(c.text);
        EXPECT_EQ(file.lines, c.script) << c.text;
        EXPECT_EQ(file.breakpoints, c.breakpoints) << c.text;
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

TEST(script_file, text_after_the_marker_that_is_no_breakpoint_is_found)
{
    const std::pair<const char*, std::optional<std::size_t>> cases[] = {
        {"OP_1\nOP_2", std::nullopt},
        {"OP_1\nBreakpoints\n0\n12\n", std::nullopt},
        {"OP_1\nBreakpoints\nOP_2\nBreakpoints\n0", 3},
        {"OP_1\nBreakpoints\n1\n 2", 4},
    };
    for (const auto& [text, line] : cases)
        EXPECT_EQ(stray_breakpoint_line(text), line) << text;
}

}  // namespace
