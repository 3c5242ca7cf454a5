/*
 * Checks how a script file becomes a document and goes back to text: script lines first, then a
 * line reading Breakpoints, then one line number per row. Most tests load text through the fixture
 * and compare the lines, the marks or the saved text. The others cover a new view, the change mark
 * and a save that is refused. Breakpoint numbers count from 0, and the line numbers in messages
 * from 1.
 */
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::vector<std::string> lines_of(const script_fixture& f)
{
    std::vector<std::string> lines;
    for (int row = 0; row < f.doc().lines->line_count(); ++row)
        lines.push_back(f.doc().lines->get_line(row).text);
    return lines;
}

}  // namespace

TEST(script_readwriter, type_and_filters)
{
    script_readwriter rw;
    EXPECT_EQ(rw.type_name(), L"script");
    EXPECT_EQ(rw.file_filters(), (std::vector<file_type>{{L"All Files", L"*.*"}, {L"Script Files", L"*.script"}}));
}

TEST(script_readwriter, reads_lines_and_breakpoints)
{
    struct read_case {
        const char* name;
        std::string file;
        std::vector<std::string> lines;
        std::set<unsigned> breakpoints;
    };
    // A number counts only if the whole row is one, blanks aside: 7 between blanks is read, 8x,
    // abc and -3 are not. 12 is kept although the script has a single line, so reading does not
    // check marks against the line count.
    const std::vector<read_case> cases{
        {"lines then breakpoints", "OP_1\nOP_2 # two\nBreakpoints\n1", {"OP_1", "OP_2 # two"}, {1}},
        {"negative and text in the section name no line", "a\nBreakpoints\n-3\nabc\n12", {"a"}, {12}},
        {"blanks around a number", "a\nBreakpoints\n  7 \n8x", {"a"}, {7}},
        {"no section: every line is script", "a\nb\n\nc", {"a", "b", "", "c"}, {}},
        {"marker in any case", "a\nbREAKPOINTS\n2", {"a"}, {2}},
        {"carriage returns are dropped", "OP_DUP\r\nOP_DROP\r\nBreakpoints\r\n1\r", {"OP_DUP", "OP_DROP"}, {1}},
        {"empty file: one empty line", "", {""}, {}},
        {"only the section: one empty line", "Breakpoints\n0", {""}, {0}},
    };
    for (const read_case& c : cases) {
        script_fixture f(c.file);
        EXPECT_EQ(lines_of(f), c.lines) << c.name;
        EXPECT_EQ(f.doc().marks->lines(), c.breakpoints) << c.name;
        EXPECT_FALSE(f.view->may_have_changes()) << c.name;
    }
}

// Script text that a line reading "Breakpoints" cut off is said on opening,
// as the tool says it, and invents no breakpoint.
TEST(script_readwriter, text_after_the_breakpoints_is_warned_of_on_opening)
{
    script_fixture f("OP_1\nBreakpoints\nOP_2 OP_ADD\n3");
    EXPECT_EQ(f.doc().marks->lines(), (std::set<unsigned>{3}));
    f.view->opened();
    EXPECT_EQ(f.messages(), (std::vector<std::wstring>{L"/tmp/test.script:3: warning: not a breakpoint number; a "
                                                       L"line reading 'Breakpoints' ended the script\n"}));
    script_fixture clean("OP_1\nBreakpoints\n0");
    clean.view->opened();
    EXPECT_TRUE(clean.messages().empty());
}

TEST(script_readwriter, writes_lines_then_breakpoints)
{
    script_fixture f("OP_1\nOP_2");
    f.press(resource::command::toggle_breakpoint);  // caret on line 0
    f.view->code().move_caret(1, 0);
    f.press(resource::command::toggle_breakpoint);
    EXPECT_EQ(f.saved(), "OP_1\nOP_2\nBreakpoints\n0\n1");

    script_fixture again(f.saved());
    EXPECT_EQ(again.saved(), f.saved());

    // The marker is written even without breakpoints: one empty line, its newline, then the word
    // with no newline after it.
    script_fixture fresh;
    EXPECT_EQ(fresh.saved(), "\nBreakpoints");
}

TEST(script_readwriter, new_view_has_one_empty_line_and_no_changes)
{
    test_view_host host;
    script_readwriter rw;
    auto v = std::static_pointer_cast<script_view>(rw.create_view(host, L"/tmp/new.script", 0));
    EXPECT_EQ(v->listing().line_count(), 1);
    EXPECT_FALSE(v->may_have_changes());
    EXPECT_EQ(v->name(), L"/tmp/new.script");
    EXPECT_EQ(v->type(), L"script");
}

TEST(script_readwriter, edits_and_toggles_mark_changes_a_load_clears_them)
{
    script_fixture f("OP_1");
    f.view->character(U'x', no_modifiers);
    EXPECT_TRUE(f.view->may_have_changes());
    f.load("OP_1");
    EXPECT_FALSE(f.view->may_have_changes());
    f.press(resource::command::toggle_breakpoint);
    EXPECT_TRUE(f.view->may_have_changes());
}

TEST(script_readwriter, breakpoints_move_with_their_lines)
{
    script_fixture f("a\nb\nc\nBreakpoints\n1\n2");
    f.view->code().move_caret(0, 1);
    // Enter after the a adds an empty row 1, so the marks on b and c move from 1 and 2 to 2 and 3.
    // Cutting row 2 then removes b with its mark, and c moves up to row 2, its mark going from 3
    // to 2.
    f.view->character(char_code::enter, no_modifiers);  // a new line 1
    EXPECT_EQ(f.saved(), "a\n\nb\nc\nBreakpoints\n2\n3");
    f.view->code().move_caret(2, 0);
    f.view->character(char_code::ctrl_x, no_modifiers);  // cuts line 2, "b", and its mark
    EXPECT_EQ(f.saved(), "a\n\nc\nBreakpoints\n2");
}

TEST(script_readwriter, every_printable_character_can_be_typed)
{
    script_fixture f("");
    // The cast keeps a char from being widened as a negative number where char is signed.
    for (const char c : std::string("OP_DUP -1 'a\"b' $.,;"))
        f.view->character(static_cast<unsigned char>(c), no_modifiers);
    EXPECT_EQ(lines_of(f), std::vector<std::string>{"OP_DUP -1 'a\"b' $.,;"});
}

TEST(script_readwriter, a_line_reading_breakpoints_refuses_the_save_and_keeps_the_edits)
{
    script_fixture f("OP_1\nOP_2");
    // Saved as it is, this line would be read back as the start of the breakpoint section, so the
    // writer refuses and says which line to change. The text and the change mark must survive the
    // refusal.
    f.view->listing().set_line(1, "Breakpoints");
    std::ostringstream out;
    std::wstring error;
    EXPECT_FALSE(f.readwriter.write_view(out, *f.view, error));
    EXPECT_EQ(error, L"line 2 reads 'Breakpoints', which ends a script file; change it before saving");
    EXPECT_EQ(lines_of(f), (std::vector<std::string>{"OP_1", "Breakpoints"}));
    EXPECT_TRUE(f.view->may_have_changes());
}
