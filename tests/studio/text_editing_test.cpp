// The editing operations on their own, with no window: each leaves the
// text and the caret as it should, and undo takes it back whole.

#include "editor/text_editing.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Copies the rows into a vector, so that a whole document is compared with its expected lines in
// one check.
std::vector<std::string> lines_of(const multi_line_document& doc)
{
    std::vector<std::string> lines;
    for (int row = 0; row < doc.line_count(); ++row)
        lines.push_back(doc.get_line(row).text);
    return lines;
}

}  // namespace

TEST(text_editing, each_operation_edits_moves_the_caret_and_undoes_whole)
{
    const std::vector<std::string> start{"OP_1 OP_2", "OP_ADD", "OP_3"};
    // Positions are {row, column} from zero. An anchor selects the text between it and the caret,
    // whichever comes first: caret {0, 0} with anchor {1, 3} spans "OP_1 OP_2", the line end and
    // "OP_", so typing Z leaves "ZADD". Tab at column 2 adds two spaces to reach column 4, while
    // pasted text gets one space for its tab and loses the \x01.
    const struct {
        const char* what;
        text_position caret;
        std::optional<text_position> anchor;
        std::function<void(text_editing&)> operation;
        std::vector<std::string> lines;
        text_position after;
    } cases[] = {
        {"typing", {0, 4}, {}, [](text_editing& e) { e.insert_char('X'); }, {"OP_1X OP_2", "OP_ADD", "OP_3"}, {0, 5}},
        {"typing over a selection", {0, 0}, text_position{1, 3}, [](text_editing& e) { e.insert_char('Z'); },
         {"ZADD", "OP_3"}, {0, 1}},
        {"Delete joins the next line", {0, 9}, {}, [](text_editing& e) { e.delete_forward(); },
         {"OP_1 OP_2OP_ADD", "OP_3"}, {0, 9}},
        {"Backspace at a line's start joins it to the one before", {1, 0}, {},
         [](text_editing& e) { e.backspace(); }, {"OP_1 OP_2OP_ADD", "OP_3"}, {0, 9}},
        {"Backspace at the very start does nothing", {0, 0}, {}, [](text_editing& e) { e.backspace(); }, start,
         {0, 0}},
        {"Tab pads to the next stop", {1, 2}, {}, [](text_editing& e) { e.insert_tab(); },
         {"OP_1 OP_2", "OP  _ADD", "OP_3"}, {1, 4}},
        {"Enter splits the line", {1, 3}, {}, [](text_editing& e) { e.split_line(); },
         {"OP_1 OP_2", "OP_", "ADD", "OP_3"}, {2, 0}},
        {"pasting lines", {2, 0}, {}, [](text_editing& e) { e.insert_text("a\tb\nc\x01"); },
         {"OP_1 OP_2", "OP_ADD", "a b", "cOP_3"}, {3, 1}},
        {"Cut without a selection takes the caret line", {1, 3}, {}, [](text_editing& e) { e.cut_line(); },
         {"OP_1 OP_2", "OP_3"}, {1, 0}},
    };
    for (const auto& c : cases) {
        const auto doc = make_document(start);
        text_editing editing(*doc);
        editing.caret = c.caret;
        editing.anchor = c.anchor;
        // The operation runs inside one step, so a single undo must take back all of it, both the
        // removal and the insertion when typing replaces a selection. The caret is set before the
        // step opens, as undo must return to it.
        editing.begin_step(edit_history::action::other);
        c.operation(editing);
        editing.end_step();
        EXPECT_EQ(lines_of(*doc), c.lines) << c.what;
        EXPECT_EQ(editing.caret, c.after) << c.what;
        EXPECT_FALSE(editing.selection()) << c.what;
        // The expected width is the length of the longest expected line, 15 once "OP_1 OP_2" and
        // "OP_ADD" are joined.
        EXPECT_EQ(editing.widest_line(), static_cast<int>(std::max_element(c.lines.begin(), c.lines.end(),
                                                                         [](const auto& a, const auto& b) {
                                                                             return a.size() < b.size();
                                                                         })->size()))
            << c.what;
        // Backspace at the very start changes nothing, so there is no edit to undo.
        if (lines_of(*doc) == start)
            continue;
        ASSERT_TRUE(editing.can_undo()) << c.what;
        editing.undo();
        EXPECT_EQ(lines_of(*doc), start) << c.what;
        EXPECT_EQ(editing.caret, c.caret) << c.what;
        editing.redo();
        EXPECT_EQ(lines_of(*doc), c.lines) << c.what;
    }
}

TEST(text_editing, copied_text_is_the_selection_or_the_caret_line)
{
    const auto doc = make_document({"OP_1 OP_2", "OP_ADD"});
    text_editing editing(*doc);
    editing.caret = {1, 2};
    EXPECT_EQ(editing.copied_text(), "OP_ADD\n");
    // From {0, 5} to {1, 2}: the tail "OP_2", a line end and two characters of the next row.
    // Unlike a copied caret line, a selection gets no line end added.
    editing.anchor = text_position{0, 5};
    EXPECT_EQ(editing.copied_text(), "OP_2\nOP");
    // With no lines there is no caret line to copy, not even a lone line end.
    const auto empty = make_document({});
    EXPECT_FALSE(text_editing(*empty).copied_text());
}
