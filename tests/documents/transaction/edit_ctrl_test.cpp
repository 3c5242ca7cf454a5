/*
 * Exercises a one-line edit cell by calling its key, character, mouse and focus handlers directly,
 * with no event loop. After the test of the default hooks, each test works on a cell_setup whose
 * cell is five characters wide, so that short texts already scroll. Text, selection and scroll
 * position are read from the cell, but the caret from the owner window, where it exists only while
 * the cell has the focus. The clipboard is shared by the tests, so each one fills it just before
 * reading or pasting.
 */
#include "test_resources.h"
#include "documents/transaction/edit_ctrl.h"
#include "toolkit/clipboard.h"
#include "toolkit/window.h"

#include <gtest/gtest.h>

namespace {

// A cell five characters wide inside its margins, measured with the
// editor's font.
struct cell_setup {
    explicit cell_setup(const std::string& text = "", bool editable = true) : cell(owner)
    {
        const font& f = test_resources().font_named("Dflt");
        cell.measure(f);
        width = f.metrics().average_char_width;
        // Five average widths plus a margin on both sides. The expected scroll positions rest on
        // this: with eight letters and the caret at the end, the first visible one is 8 - 5 = 3.
        cell.set_rect({100, 20, 100 + 5 * width + 2 * edit_ctrl::text_margin, 45});
        cell.set_text(text);
        cell.set_editable(editable);
    }
    void type(const std::string& text)
    {
        // The cast keeps a byte above 0x7F from being sign-extended into a huge character code.
        // Bytes go in singly, so this is for ASCII text.
        for (char c : text)
            cell.character(static_cast<unsigned char>(c), no_modifiers);
    }
    void keys(std::initializer_list<vkey> ks, key_modifiers m = no_modifiers)
    {
        for (vkey k : ks)
            cell.key_down(k, m);
    }

    // Declared before the cell, because the cell is built from it and members are constructed in
    // this order and destroyed in reverse.
    window owner;
    edit_ctrl cell;
    int width = 0;
};

}  // namespace

TEST(edit_ctrl, default_hooks)
{
    window owner;
    edit_ctrl cell(owner);
    cell.set_text("abc");
    EXPECT_FALSE(cell.editable());
    EXPECT_EQ(cell.display_text(), "abc");
    EXPECT_EQ(cell.commit_text("x"), outcome::success());
    EXPECT_EQ(cell.post_check(), outcome::success());
    // Both ends of printable ASCII are accepted, and the codes just outside it, 0x1F and 0x7F, are
    // refused.
    EXPECT_TRUE(cell.accept_char(U' ', "", 0));
    EXPECT_TRUE(cell.accept_char(U'~', "", 0));
    EXPECT_FALSE(cell.accept_char(U'\x1f', "", 0));
    EXPECT_FALSE(cell.accept_char(U'\x7f', "", 0));
    EXPECT_FALSE(cell.accept_char(U'é', "", 0));
    EXPECT_EQ(cell.substitute_char(U'é'), U' ');
}

TEST(edit_ctrl, read_only_cells_ignore_editing)
{
    cell_setup s("abc", false);
    EXPECT_FALSE(s.cell.key_down(vkey::end, no_modifiers));
    s.type("x");
    s.cell.key_down(vkey::del, no_modifiers);
    EXPECT_EQ(s.cell.text(), "abc");
    s.cell.set_focus(nullptr);
    EXPECT_FALSE(s.owner.caret().exists);
}

TEST(edit_ctrl, scrolls_to_keep_the_caret_in_view)
{
    cell_setup s("abcdefgh");
    s.keys({vkey::end});
    EXPECT_EQ(s.cell.first_visible(), 3);
    // Column 5 is the place after the fifth visible character, so the caret may stand at the right
    // edge without a further scroll.
    EXPECT_EQ(s.cell.caret_column(), 5);
    s.keys({vkey::home});
    EXPECT_EQ(s.cell.caret_index(), 0);
    // Six steps from index 0 pass the edge by one, so the text scrolls by one: 6 - 1 = 5.
    s.keys({vkey::right, vkey::right, vkey::right, vkey::right, vkey::right, vkey::right});
    EXPECT_EQ(s.cell.first_visible(), 1);
    EXPECT_EQ(s.cell.caret_column(), 5);
    s.keys({vkey::left, vkey::left, vkey::left, vkey::left, vkey::left, vkey::left});
    EXPECT_EQ(s.cell.first_visible(), 0);
    EXPECT_EQ(s.cell.caret_column(), 0);
    s.keys({vkey::end, vkey::right});
    EXPECT_EQ(s.cell.caret_index(), 8) << "no further than the text";
}

TEST(edit_ctrl, typing_past_the_right_edge_keeps_the_caret_in_the_cell)
{
    cell_setup s;
    // Without the focus there would be no caret in the owner to measure.
    s.cell.set_focus(nullptr);
    for (int i = 0; i < 12; ++i) {
        s.type("x");
        const rect caret = s.owner.caret().area;
        EXPECT_LE(caret.right, s.cell.rectangle().right) << "after " << i + 1 << " characters";
    }
    EXPECT_EQ(s.cell.first_visible(), 7);
}

TEST(edit_ctrl, backspace_deletes_past_the_left_edge_of_a_scrolled_text)
{
    cell_setup s("abcdefgh");
    s.keys({vkey::end});
    for (int i = 0; i < 8; ++i)
        s.cell.character(char_code::backspace, no_modifiers);
    EXPECT_EQ(s.cell.text(), "");
    // Once the text is gone the scroll must be back at 0; a leftover offset of 3 would hide what
    // is typed next.
    EXPECT_EQ(s.cell.first_visible(), 0);
}

TEST(edit_ctrl, typing_respects_the_hooks_and_the_limit)
{
    cell_setup s("12");
    s.cell.accept_char = [](char32_t c, const std::string&, int) { return c >= '0' && c <= '9'; };
    s.cell.set_max_length(4);
    s.keys({vkey::end});
    // The 3 goes in, the hook refuses the a, the 4 reaches the limit of four and the 5 is dropped.
    s.type("3a45");
    EXPECT_EQ(s.cell.text(), "1234");
    EXPECT_EQ(s.cell.caret_index(), 4);
    s.cell.character(char_code::backspace, no_modifiers);
    EXPECT_EQ(s.cell.text(), "123");
    s.keys({vkey::home});
    // Backspace at index 0 has nothing to delete, so only the Delete after it takes the 1 away.
    s.cell.character(char_code::backspace, no_modifiers);
    s.keys({vkey::del});
    EXPECT_EQ(s.cell.text(), "23");
    // These return false, as not handled, which leaves them to the caller.
    for (char32_t passed_on : {char_code::tab, char_code::enter, char_code::escape})
        EXPECT_FALSE(s.cell.character(passed_on, no_modifiers));
}

TEST(edit_ctrl, selection_and_clipboard)
{
    cell_setup s("abcdef");
    s.keys({vkey::right});
    s.keys({vkey::right, vkey::right, vkey::right}, shift_held);
    // The pair is the start and the index after the last selected character: 1 to 4 of "abcdef" is
    // "bcd".
    EXPECT_EQ(s.cell.selection(), (std::pair{1, 4}));
    s.cell.character(char_code::ctrl_c, control_held);
    EXPECT_EQ(clipboard::text(), "bcd");
    s.cell.character(char_code::ctrl_x, control_held);
    EXPECT_EQ(s.cell.text(), "aef");
    EXPECT_EQ(s.cell.caret_index(), 1);
    EXPECT_FALSE(s.cell.selection());

    // Shift+Left from an anchor back at the caret starts a new selection.
    s.keys({vkey::right}, shift_held);
    s.keys({vkey::left}, shift_held);
    s.keys({vkey::left}, shift_held);
    EXPECT_EQ(s.cell.selection(), (std::pair{0, 1}));
    s.keys({vkey::del});
    EXPECT_EQ(s.cell.text(), "ef");

    // Ctrl+A selects the cell's text; Ctrl+C without a selection copies it
    // all.
    s.cell.character(char_code::ctrl_a, control_held);
    EXPECT_EQ(s.cell.selection(), (std::pair{0, 2}));
    // End drops the selection, so the copy that follows takes the no-selection path.
    s.keys({vkey::end});
    s.cell.character(char_code::ctrl_c, control_held);
    EXPECT_EQ(clipboard::text(), "ef");
    // Typing replaces the selection.
    s.cell.character(char_code::ctrl_a, control_held);
    s.cell.character(U'z', no_modifiers);
    EXPECT_EQ(s.cell.text(), "z");
}

TEST(edit_ctrl, paste_substitutes_and_stops_at_the_limit)
{
    cell_setup s("ab");
    s.keys({vkey::end});
    s.keys({vkey::left}, shift_held);
    clipboard::set_text("x\ty\xC3\xA9z!");  // x TAB y é z !
    s.cell.character(char_code::ctrl_v, control_held);
    // The paste replaces the selected b. The tab and the two-byte é each become one space, which
    // gives seven characters and a scroll of 7 - 5 = 2.
    EXPECT_EQ(s.cell.text(), "ax y z!");
    EXPECT_EQ(s.cell.caret_index(), 7);
    EXPECT_EQ(s.cell.first_visible(), 2) << "scrolled to keep the caret in view";
    EXPECT_FALSE(s.cell.anchor());

    cell_setup limited("12");
    limited.cell.set_max_length(4);
    limited.cell.substitute_char = [](char32_t) { return U'_'; };
    clipboard::set_text("a\tbcd");
    limited.cell.paste();
    // Two of the four places are taken, so two pasted characters fit, put in at the caret's
    // starting index 0.
    EXPECT_EQ(limited.cell.text(), "a_12");
}

TEST(edit_ctrl, click_and_focus_place_the_caret)
{
    cell_setup s("abcdef");
    s.cell.set_focus(nullptr);
    ASSERT_TRUE(s.owner.caret().exists);
    // Sets an anchor first, so that the click can be seen to drop it.
    s.keys({vkey::right}, shift_held);
    EXPECT_TRUE(s.cell.left_button_down(100 + 3 * s.width + 1, 30));
    EXPECT_EQ(s.cell.caret_index(), 3);
    EXPECT_FALSE(s.cell.anchor());
    EXPECT_EQ(s.owner.caret().area.left, 100 + edit_ctrl::text_margin + 3 * s.width);
    EXPECT_FALSE(s.cell.left_button_down(10, 30)) << "outside the cell";
    s.cell.kill_focus(nullptr);
    EXPECT_FALSE(s.owner.caret().exists);
}
