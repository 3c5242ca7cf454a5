/*
 * Drives a multi_line pane with the keys, characters, clicks, wheel turns and scroll requests a
 * window would pass it, then compares the document's lines, the caret and the scroll offsets with
 * expected values. Inputs are written as data: an input holds one of three kinds, and feed turns
 * it into calls on the pane. Movement and editing sit in one table run by a single test; the later
 * tests cover what the table can't express, such as pixels, focus, scroll bars, the clipboard and
 * change listeners. Rows and columns count from zero.
 */
#include "editor_fixture.h"

#include "toolkit/clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

struct key_press {
    vkey key;
    key_modifiers modifiers = no_modifiers;
};
struct typed {
    std::string text;
};
// Takes the same route as typed text, but with a code and modifiers of its own. The modifiers
// count: ctrl_z alone undoes, while the same code with control_held and shift_held redoes.
struct control_char {
    char32_t code;
    key_modifiers modifiers = no_modifiers;
};
using input = std::variant<key_press, typed, control_char>;

key_press ctrl(vkey k)
{
    return {k, control_held};
}
key_press shift(vkey k)
{
    return {k, shift_held};
}
key_press ctrl_shift(vkey k)
{
    return {k, control_held | shift_held};
}
constexpr char32_t ctrl_a = 0x01;
std::vector<input> repeat(input i, int times)
{
    return std::vector<input>(static_cast<std::size_t>(times), i);
}

// A new kind added to input needs its own branch before the last one, which takes whatever is left
// as a control_char; std::get throws if it holds something else. Bytes go through unsigned char
// because a negative char would widen to a huge char32_t. Each byte counts as a character by
// itself, so typed text should stay ASCII.
void feed(multi_line& pane, const input& i)
{
    if (const auto* k = std::get_if<key_press>(&i))
        pane.key_down(k->key, k->modifiers);
    else if (const auto* t = std::get_if<typed>(&i))
        for (char c : t->text)
            pane.character(static_cast<unsigned char>(c), no_modifiers);
    else
        pane.character(std::get<control_char>(i).code, std::get<control_char>(i).modifiers);
}

std::vector<std::string> numbered_lines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

struct editing_case {
    const char* name;
    std::vector<std::string> lines;
    text_position start;
    // The groups run one after another with nothing reset between them. They let a repeat result
    // stand beside hand-written lists, as in Ctrl+End followed by six times Up.
    std::vector<std::vector<input>> inputs;
    std::vector<std::string> expected_lines;
    text_position caret;
    // Down scrolls just far enough: six presses put the caret on row 6, and with five rows shown
    // the top becomes 6 - 4 = 2. Scrolling stops at the last row's index less the visible rows, 19
    // - 5 = 14 for twenty lines, and at 0 for short texts.
    int first_visible;
};

// Must stay above editing_cases: objects at namespace scope in one file are set up in the order
// they are written, and the table copies these lines while it is being built.
const std::vector<std::string> twenty = numbered_lines(20);

// Five visible rows throughout.
const std::vector<editing_case> editing_cases{
    // Movement
    {"down scrolls at the bottom", twenty, {0, 0}, {repeat(key_press{vkey::down}, 6)}, twenty, {6, 0}, 2},
    {"up scrolls at the top", twenty, {0, 0}, {{ctrl(vkey::end)}, repeat(key_press{vkey::up}, 6)}, twenty, {13, 7}, 13},
    {"down stops at the last line", {"a", "b"}, {0, 0}, {repeat(key_press{vkey::down}, 3)}, {"a", "b"}, {1, 0}, 0},
    {"page down", twenty, {0, 0}, {{key_press{vkey::page_down}}}, twenty, {5, 0}, 4},
    {"page down twice then up", twenty, {0, 0},
     {repeat(key_press{vkey::page_down}, 2), {key_press{vkey::page_up}}}, twenty, {5, 0}, 2},
    {"ctrl end goes to the end of the last line", twenty, {3, 2}, {{ctrl(vkey::end)}}, twenty, {19, 7}, 14},
    {"ctrl home goes to the start of the first line", twenty, {3, 2}, {{ctrl(vkey::end), ctrl(vkey::home)}}, twenty,
     {0, 0}, 0},
    {"ctrl down drags the caret", twenty, {0, 0}, {repeat(ctrl(vkey::down), 3)}, twenty, {3, 0}, 3},
    {"ctrl down stops at the last page", twenty, {0, 0}, {repeat(ctrl(vkey::down), 30)}, twenty, {14, 0}, 14},
    {"ctrl down at the last page", twenty, {0, 0}, {{ctrl(vkey::end), ctrl(vkey::down)}}, twenty, {19, 7}, 14},
    {"ctrl up drags the caret", twenty, {0, 0}, {{ctrl(vkey::end), ctrl(vkey::up)}}, twenty, {17, 7}, 13},
    {"end home left right", {"abc"}, {0, 1},
     {{key_press{vkey::end}, key_press{vkey::right}, key_press{vkey::home}, key_press{vkey::left}, key_press{vkey::right}}},
     {"abc"}, {0, 1}, 0},
    {"column limited to a shorter line", {"abcdef", "ab"}, {0, 5}, {{key_press{vkey::down}}}, {"abcdef", "ab"}, {1, 2}, 0},
    // Editing
    {"typing inserts", {"ab"}, {0, 1}, {{typed{"xy"}}}, {"axyb"}, {0, 3}, 0},
    {"tab at column 0", {"ab"}, {0, 0}, {{control_char{U'\t'}}}, {"    ab"}, {0, 4}, 0},
    {"tab at column 5", {"abcde"}, {0, 5}, {{control_char{U'\t'}}}, {"abcde   "}, {0, 8}, 0},
    {"enter splits", {"abcdef"}, {0, 3}, {{control_char{U'\r'}}}, {"abc", "def"}, {1, 0}, 0},
    {"enter at the end adds a line", {"ab", "cd"}, {0, 2}, {{control_char{U'\r'}}}, {"ab", "", "cd"}, {1, 0}, 0},
    {"backspace in a line", {"abc"}, {0, 2}, {{control_char{U'\b'}}}, {"ac"}, {0, 1}, 0},
    {"backspace joins", {"ab", "cd"}, {1, 0}, {{control_char{U'\b'}}}, {"abcd"}, {0, 2}, 0},
    {"backspace at the start", {"ab"}, {0, 0}, {{control_char{U'\b'}}}, {"ab"}, {0, 0}, 0},
    {"delete in a line", {"abc"}, {0, 1}, {{key_press{vkey::del}}}, {"ac"}, {0, 1}, 0},
    {"delete joins", {"ab", "cd"}, {0, 2}, {{key_press{vkey::del}}}, {"abcd"}, {0, 2}, 0},
    {"delete at the very end", {"ab"}, {0, 2}, {{key_press{vkey::del}}}, {"ab"}, {0, 2}, 0},
    {"escape is ignored", {"ab"}, {0, 1}, {{control_char{U'\x1b'}}}, {"ab"}, {0, 1}, 0},
    {"enter scrolls to the new line", twenty, {4, 0}, {{control_char{U'\r'}}},
     [] { auto l = twenty; l.insert(l.begin() + 4, ""); return l; }(), {5, 0}, 1},
    // Selection
    {"typing replaces the selection", {"abcd"}, {0, 1}, {{shift(vkey::right), shift(vkey::right), typed{"Q"}}},
     {"aQd"}, {0, 2}, 0},
    {"delete across lines", {"abc", "def", "ghi"}, {0, 1}, {{shift(vkey::down), shift(vkey::down), key_press{vkey::del}}},
     {"ahi"}, {0, 1}, 0},
    {"backspace removes the selection only", {"abcd"}, {0, 3}, {{shift(vkey::home), control_char{U'\b'}}}, {"d"}, {0, 0}, 0},
    {"ctrl shift end selects to the end", {"abc", "def"}, {0, 1}, {{ctrl_shift(vkey::end), typed{"X"}}}, {"aX"},
     {0, 2}, 0},
    {"ctrl shift home selects to the start", {"abc", "def"}, {1, 1}, {{ctrl_shift(vkey::home), typed{"X"}}}, {"Xef"},
     {0, 1}, 0},
    {"ctrl a selects everything", {"abc", "def"}, {1, 1}, {{control_char{ctrl_a}, typed{"X"}}}, {"X"}, {0, 1}, 0},
    {"moving drops the selection", {"abcd"}, {0, 0}, {{shift(vkey::right), key_press{vkey::right}, key_press{vkey::del}}},
     {"abd"}, {0, 2}, 0},
    // Undo and redo
    {"undo typing as one step", {"ab"}, {0, 1}, {{typed{"xyz"}, control_char{char_code::ctrl_z}}}, {"ab"}, {0, 1}, 0},
    {"redo typing", {"ab"}, {0, 1}, {{typed{"xyz"}, control_char{char_code::ctrl_z}, control_char{char_code::ctrl_y}}},
     {"axyzb"}, {0, 4}, 0},
    {"ctrl shift z redoes", {"ab"}, {0, 1},
     {{typed{"xyz"}, control_char{char_code::ctrl_z}, control_char{char_code::ctrl_z, control_held | shift_held}}},
     {"axyzb"}, {0, 4}, 0},
    {"undo a split", {"abcd"}, {0, 2}, {{control_char{U'\r'}, control_char{char_code::ctrl_z}}}, {"abcd"}, {0, 2}, 0},
    {"undo steps back one action at a time", {"ab"}, {0, 2},
     {{typed{"c"}, control_char{U'\r'}, typed{"d"}, control_char{char_code::ctrl_z}, control_char{char_code::ctrl_z}}},
     {"abc"}, {0, 3}, 0},
    {"undo a joined delete", {"ab", "cd"}, {0, 2}, {{key_press{vkey::del}, control_char{char_code::ctrl_z}}},
     {"ab", "cd"}, {0, 2}, 0},
};

}  // namespace

// Some rules the table pins down: a tab becomes spaces up to the next multiple of four, so at
// column 5 it adds three and the caret lands on 8. Undo takes back an action, not a character: xyz
// goes in one step, and after c, Enter and d typed at the end of ab, two undos remove the d and
// the split and leave abc. Typing replaces a selection, while Backspace or Delete removes it and
// nothing more.
TEST(multi_line, keys_and_characters)
{
    for (const editing_case& c : editing_cases) {
        editor_setup e(make_document(c.lines));
        // The first_visible values are worked out for a page of five rows. With another height
        // they would mislead, so this ends the test instead of reporting case after case.
        ASSERT_EQ(e.pane.visible_rows(), 5);
        e.pane.move_caret(c.start.row, c.start.column);
        for (const auto& group : c.inputs)
            for (const input& i : group)
                feed(e.pane, i);
        EXPECT_EQ(e.lines(), c.expected_lines) << c.name;
        EXPECT_EQ(e.pane.caret_position(), c.caret) << c.name << ": caret row " << e.pane.caret_row() << " column "
                                                    << e.pane.caret_column();
        EXPECT_EQ(e.pane.first_visible_row(), c.first_visible) << c.name;
    }
}

TEST(multi_line, refused_and_read_only_input_changes_nothing)
{
    editor_setup digits(make_document({"12"}, [](char32_t c) { return c >= '0' && c <= '9'; }));
    digits.pane.move_caret(0, 2);
    // Of the three characters only the 3 gets in, at the caret after 12. The refusals on either
    // side must not affect it.
    feed(digits.pane, typed{"a3 "});
    feed(digits.pane, control_char{U'\t'});  // needs a space
    EXPECT_EQ(digits.lines(), std::vector<std::string>{"123"});

    // The false makes the pane read-only. The text must survive the characters and Delete, but the
    // caret keys still work: Down goes to row 1 and End to column 2, the end of cd.
    editor_setup read_only(make_document({"ab", "cd"}), 5, false);
    for (const input& i : std::vector<input>{typed{"x"}, control_char{U'\r'}, control_char{U'\b'},
                                             key_press{vkey::del}, key_press{vkey::down}, key_press{vkey::end}})
        feed(read_only.pane, i);
    EXPECT_EQ(read_only.lines(), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(read_only.pane.caret_position(), (text_position{1, 2}));
}

TEST(multi_line, typing_into_an_empty_document_makes_its_first_line)
{
    // The document has no lines at all, not one empty line, so the first character has to create
    // the row. The other three must then join that same line.
    editor_setup e(make_document({}));
    feed(e.pane, typed{"OP_1"});
    EXPECT_EQ(e.lines(), std::vector<std::string>{"OP_1"});
}

TEST(multi_line, click_places_the_caret)
{
    editor_setup e(make_document(twenty));
    // Each Ctrl+Down scrolls one row, so the page starts at row 10. A click then has to add that
    // offset: the fifth row on the page is 10 + 4 = 14.
    for (int i = 0; i < 10; ++i)
        e.pane.key_down(vkey::down, control_held);
    ASSERT_EQ(e.pane.first_visible_row(), 10);
    const rect r = e.pane.rectangle();
    // The text begins one pixel plus top_margin below the pane's top edge. Four row heights lead
    // to the fifth row, and the last 2 moves the point inside it, off the boundary.
    const int fifth_row_y = r.top + multi_line::top_margin + 1 + 4 * e.pane.row_height() + 2;
    EXPECT_TRUE(e.pane.left_button_down(e.pane.text_start() + 3 * e.pane.char_width() + 1, fifth_row_y));
    EXPECT_EQ(e.pane.caret_position(), (text_position{14, 3}));

    // Past the end of the line the caret stops at its end.
    e.pane.left_button_down(r.right - 2, fifth_row_y);
    EXPECT_EQ(e.pane.caret_position(), (text_position{14, 7}));
    // Left of the text (in the line numbers) and below the last line: nothing.
    e.pane.left_button_down(r.left + 1, fifth_row_y - e.pane.row_height());
    // The click was aimed one row higher, so had it counted, the caret would now be on row 13.
    EXPECT_EQ(e.pane.caret_position(), (text_position{14, 7}));
    editor_setup short_doc(make_document({"a"}));
    short_doc.pane.left_button_down(short_doc.pane.text_start(), r.top + 3 * short_doc.pane.row_height() + 8);
    EXPECT_EQ(short_doc.pane.caret_position(), (text_position{0, 0}));
}

TEST(multi_line, scroll_bar_requests)
{
    editor_setup e(make_document(twenty));
    // The bar passed in tells whose request it is. One for a bar that isn't the pane's returns
    // false and leaves the caret alone.
    scroll_bar other;
    EXPECT_FALSE(e.pane.vertical_scroll(scroll_request::line_down, 0, &other));
    EXPECT_EQ(e.pane.caret_row(), 0);

    auto* bar = const_cast<scroll_bar*>(&e.pane.vertical_bar());
    // Dropping the thumb moves the caret to that row and puts the top at the start of its page of
    // five: 12 / 5 * 5 = 10. Row 2 gives 0 in the same way.
    e.pane.vertical_scroll(scroll_request::thumb_position, 12, bar);
    EXPECT_EQ(e.pane.caret_row(), 12);
    EXPECT_EQ(e.pane.first_visible_row(), 10) << "scrolled by whole pages";
    // The bar stands for the caret's row, not the top of the page, so it shows 12 while the top is
    // 10. Its range ends at the index of the last row.
    EXPECT_EQ(e.pane.vertical_bar().position(), 12);
    EXPECT_EQ(e.pane.vertical_bar().maximum(), 19);

    e.pane.vertical_scroll(scroll_request::thumb_position, 2, bar);
    EXPECT_EQ(e.pane.caret_row(), 2);
    EXPECT_EQ(e.pane.first_visible_row(), 0);

    e.pane.vertical_scroll(scroll_request::bottom, 0, bar);
    EXPECT_EQ(e.pane.caret_row(), 19);
    EXPECT_EQ(e.pane.first_visible_row(), 14);
    e.pane.vertical_scroll(scroll_request::line_up, 0, bar);
    EXPECT_EQ(e.pane.caret_row(), 18);
    // A thumb still being dragged moves nothing: the request for row 3 leaves the caret on 18.
    e.pane.vertical_scroll(scroll_request::thumb_track, 3, bar);
    EXPECT_EQ(e.pane.caret_row(), 18);
    e.pane.vertical_scroll(scroll_request::top, 0, bar);
    EXPECT_EQ(e.pane.caret_row(), 0);
    EXPECT_EQ(e.pane.first_visible_row(), 0);
}

TEST(multi_line, ensure_row_visible_stops_at_the_end)
{
    editor_setup e(make_document(numbered_lines(12)));
    // With twelve lines the limit is 11 - 5 = 6. The wheel and Ctrl+End below must arrive at the
    // same number.
    e.pane.ensure_row_visible(11);
    EXPECT_EQ(e.pane.caret_row(), 11);
    EXPECT_EQ(e.pane.first_visible_row(), 6) << "the last line on the last row, as scrolling stops";
    const rect r = e.pane.rectangle();
    e.pane.mouse_wheel(-120 * 10, r.left + 50, r.top + 20);
    EXPECT_EQ(e.pane.first_visible_row(), 6) << "one limit for every way of scrolling";
    // Going home first brings the page back to the top; otherwise Ctrl+End would have nothing to
    // scroll and the last check would prove little.
    e.pane.key_down(vkey::home, control_held);
    e.pane.key_down(vkey::end, control_held);
    EXPECT_EQ(e.pane.first_visible_row(), 6);
}

TEST(multi_line, wheel_scrolls_without_moving_the_caret)
{
    editor_setup e(make_document(twenty));
    const rect r = e.pane.rectangle();
    // The owner has a caret only while the pane has the focus, and the visibility checks below
    // need one.
    e.pane.set_focus(nullptr);
    // A turn of -120 scrolls down three rows. Ten times as much asks for 30 and stops at the limit
    // of 14.
    EXPECT_TRUE(e.pane.mouse_wheel(-120, r.left + 50, r.top + 20));
    EXPECT_EQ(e.pane.first_visible_row(), 3);
    EXPECT_EQ(e.pane.caret_row(), 0);
    EXPECT_FALSE(e.owner.caret().visible) << "the caret row is off the page";
    e.pane.mouse_wheel(-120 * 10, r.left + 50, r.top + 20);
    EXPECT_EQ(e.pane.first_visible_row(), 14);
    e.pane.mouse_wheel(120 * 10, r.left + 50, r.top + 20);
    EXPECT_EQ(e.pane.first_visible_row(), 0);
    EXPECT_TRUE(e.owner.caret().visible);
    EXPECT_FALSE(e.pane.mouse_wheel(-120, r.right + 5, r.top + 20)) << "outside the pane";
}

TEST(multi_line, caret_follows_focus_and_position)
{
    editor_setup e(make_document({"abc", "defg"}));
    // The position is set while there is no caret to draw, so gaining the focus must place the
    // caret from the stored row and column.
    e.pane.move_caret(1, 2);
    EXPECT_FALSE(e.owner.caret().exists) << "no caret before the pane has the focus";
    e.pane.set_focus(nullptr);
    const caret_state& caret = e.owner.caret();
    EXPECT_TRUE(caret.exists);
    EXPECT_TRUE(caret.visible);
    const rect r = e.pane.rectangle();
    EXPECT_EQ(caret.area, (rect{e.pane.text_start() + 2 * e.pane.char_width(),
                                r.top + 1 + multi_line::top_margin + e.pane.row_height(),
                                e.pane.text_start() + 2 * e.pane.char_width() + 1,
                                r.top + 1 + multi_line::top_margin + e.pane.row_height() + 15}));
    e.pane.kill_focus(nullptr);
    EXPECT_FALSE(e.owner.caret().exists);

    editor_setup read_only(make_document({"abc"}), 5, false);
    read_only.pane.set_focus(nullptr);
    EXPECT_FALSE(read_only.owner.caret().exists);
}

TEST(multi_line, clipboard)
{
    editor_setup e(make_document({"abc", "def"}));
    e.pane.move_caret(0, 1);
    e.pane.character(char_code::ctrl_c, control_held);
    EXPECT_EQ(clipboard::text(), "abc\n") << "without a selection the caret line is copied";

    // Shift+Down extends the selection from row 0, column 1 to row 1, column 1: the rest of abc, a
    // line break and the d. Cutting it joins a and ef.
    e.pane.key_down(vkey::down, shift_held);
    e.pane.character(char_code::ctrl_c, control_held);
    EXPECT_EQ(clipboard::text(), "bc\nd");
    e.pane.character(char_code::ctrl_x, control_held);
    EXPECT_EQ(e.lines(), std::vector<std::string>{"aef"});

    // Pasting turns the tab into a single space, unlike a typed tab, and takes the carriage return
    // and line feed as one line break. The text goes in at column 1, so the first line is a with X
    // Y after it, the second is Z before ef, and the caret ends up after the Z.
    clipboard::set_text("X\tY\r\nZ");
    e.pane.character(char_code::ctrl_v, control_held);
    EXPECT_EQ(e.lines(), (std::vector<std::string>{"aX Y", "Zef"}));
    EXPECT_EQ(e.pane.caret_position(), (text_position{1, 1}));
    e.pane.character(char_code::ctrl_z, control_held);
    EXPECT_EQ(e.lines(), std::vector<std::string>{"aef"});

    // Cutting without a selection takes the caret line.
    editor_setup lines(make_document({"one", "two", "three"}));
    // The line to be cut is the last one, so the caret can't keep its row: it moves up to row 1,
    // column 0.
    lines.pane.move_caret(2, 2);
    lines.pane.character(char_code::ctrl_x, control_held);
    EXPECT_EQ(clipboard::text(), "three\n");
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(lines.pane.caret_position(), (text_position{1, 0}));
}

TEST(multi_line, changes_are_reported)
{
    auto doc = make_document({"ab"});
    int changes = 0;
    // Has to be kept in a variable: the listener is called only while its subscription lives, as
    // the inner block below shows.
    const subscription counting = doc->on_change([&] { ++changes; });
    editor_setup e(doc);
    e.pane.key_down(vkey::end, no_modifiers);
    EXPECT_EQ(changes, 0) << "moving the caret changes nothing";
    e.pane.character(U'c', no_modifiers);
    EXPECT_EQ(changes, 1);
    e.pane.character(char_code::enter, no_modifiers);
    EXPECT_GE(changes, 3) << "a split stores one line and inserts another";

    // A second listener hears the changes too, for as long as it listens.
    int second = 0;
    {
        const subscription listening = doc->on_change([&] { ++second; });
        e.pane.character(U'd', no_modifiers);
        EXPECT_EQ(second, 1);
    }
    // The split may report more than two changes, so the total isn't fixed and the next check
    // counts from here.
    const int before = changes;
    e.pane.character(U'e', no_modifiers);
    EXPECT_EQ(second, 1) << "an ended subscription hears nothing";
    EXPECT_EQ(changes, before + 1);
}

TEST(multi_line, the_caret_stays_on_the_page_while_it_moves_sideways)
{
    const std::string wide(150, 'w');
    editor_setup e(make_document({"short", wide, "", "abc"}));
    e.pane.set_focus(nullptr);
    const rect r = e.pane.rectangle();
    const auto caret_on_page = [&] {
        const rect caret = e.owner.caret().area;
        return e.owner.caret().visible && caret.left >= e.pane.text_start() &&
               caret.right <= r.right - multi_line::scroll_bar_width;
    };
    // Each journey is groups of inputs, as in the editing cases.
    const std::vector<std::vector<std::vector<input>>> journeys{
        {{key_press{vkey::down}, key_press{vkey::end}}},
        {{key_press{vkey::down}, key_press{vkey::end}, key_press{vkey::up}}},
        {{key_press{vkey::down}, key_press{vkey::end}, key_press{vkey::home}}},
        {{key_press{vkey::down}, key_press{vkey::end}, ctrl(vkey::home)}},
        {{key_press{vkey::down}}, repeat(key_press{vkey::right}, 80)},
        {repeat(key_press{vkey::down}, 2), repeat(typed{"x"}, 90)},
        {repeat(key_press{vkey::down}, 2), repeat(typed{"x"}, 90), {control_char{char_code::ctrl_z}}},
        {{key_press{vkey::down}, key_press{vkey::end}, control_char{ctrl_a}}},
    };
    // The journeys share one pane and document, so text typed in one can still be there for the
    // next; move_caret only takes the caret back to the start.
    for (const auto& journey : journeys) {
        e.pane.move_caret(0, 0);
        for (const auto& group : journey)
            for (const input& i : group) {
                // Checking after each input, not just at the end, catches a single step that loses
                // the caret. That is why the x's are separate inputs instead of one long string.
                feed(e.pane, i);
                EXPECT_TRUE(caret_on_page()) << "row " << e.pane.caret_row() << " column " << e.pane.caret_column()
                                             << ", first visible " << e.pane.first_visible_column();
            }
    }
}

TEST(multi_line, wide_lines_scroll_sideways)
{
    // This makes 5 + 140 + 6 = 151 characters. The caret can also stand after the last one, so 152
    // columns must be reachable and the bar's maximum is 152 less the visible columns.
    const std::string wide = "start" + std::string(140, '.') + "finish";
    editor_setup e(make_document({"a", wide}));
    const int columns = e.pane.visible_columns();
    ASSERT_LT(columns, static_cast<int>(wide.size()));
    EXPECT_EQ(e.pane.horizontal_bar().maximum(), static_cast<int>(wide.size()) + 1 - columns)
        << "room for the caret after the widest line";

    e.pane.move_caret(1, 0);
    e.pane.key_down(vkey::end, no_modifiers);
    EXPECT_EQ(e.pane.first_visible_column(), static_cast<int>(wide.size()) - columns + 1);
    // A click lands on the column drawn under it.
    const int y = e.pane.rectangle().top + multi_line::top_margin + 1 + e.pane.row_height() + 2;
    const int column = static_cast<int>(wide.size()) - 3;
    // column_x allows for the sideways offset: with the view scrolled to the end, a point one
    // pixel inside column 148 must map back to 148.
    e.pane.left_button_down(e.pane.column_x(column) + 1, y);
    EXPECT_EQ(e.pane.caret_position(), (text_position{1, column}));

    // The bar scrolls without moving the caret.
    auto* bar = const_cast<scroll_bar*>(&e.pane.horizontal_bar());
    // Both bars use the same requests, so here top means the leftmost column and line_down one
    // column to the right.
    EXPECT_TRUE(e.pane.horizontal_scroll(scroll_request::top, 0, bar));
    EXPECT_EQ(e.pane.first_visible_column(), 0);
    EXPECT_EQ(e.pane.caret_position(), (text_position{1, column}));
    e.pane.horizontal_scroll(scroll_request::line_down, 0, bar);
    EXPECT_EQ(e.pane.first_visible_column(), 1);
    EXPECT_FALSE(e.pane.horizontal_scroll(scroll_request::top, 0, const_cast<scroll_bar*>(&e.pane.vertical_bar())));

    editor_setup narrow(make_document({"fits"}));
    EXPECT_EQ(narrow.pane.horizontal_bar().maximum(), 0) << "no bar while every line fits";
}

// The bar's range follows the widest line, whoever changes the text: the
// pane's own edits, undo and redo, and a change made elsewhere.
TEST(multi_line, the_horizontal_bar_follows_the_text_as_it_changes)
{
    editor_setup e(make_document({"fits", "short"}));
    const int columns = e.pane.visible_columns();
    const std::string wide(150, 'w');
    e.pane.move_caret(1, 5);
    // Typed after short, this makes a line of 5 + 150 = 155 characters. One more column for the
    // caret gives the 6 in the expected maximum.
    feed(e.pane, typed{wide});
    EXPECT_EQ(e.pane.horizontal_bar().maximum(), static_cast<int>(wide.size()) + 6 - columns) << "typed wider";
    // With nothing selected this takes the whole caret line and leaves fits, which needs no
    // scrolling.
    e.pane.character(char_code::ctrl_x, control_held);
    EXPECT_EQ(e.pane.horizontal_bar().maximum(), 0) << "the wide line cut";
    e.pane.character(char_code::ctrl_z, control_held);
    EXPECT_EQ(e.pane.horizontal_bar().maximum(), static_cast<int>(wide.size()) + 6 - columns) << "the cut undone";
    e.pane.character(char_code::ctrl_y, control_held);
    EXPECT_EQ(e.pane.horizontal_bar().maximum(), 0) << "and redone";
    // This goes straight to the document, past the pane's own editing, and update_scroll_bar is
    // called before the range is read.
    e.doc->set_line(0, wide);
    e.pane.update_scroll_bar();
    EXPECT_EQ(e.pane.horizontal_bar().maximum(), static_cast<int>(wide.size()) + 1 - columns)
        << "a change made outside the pane";
}

TEST(multi_line, undo_back_to_the_saved_text_says_so)
{
    editor_setup e(make_document({"ab"}));
    int restored = 0;
    // The callback reports reaching the marked text by undo, so the mark is set before the edits
    // begin.
    e.pane.on_saved_text_restored([&] { ++restored; });
    e.pane.mark_saved();
    e.pane.move_caret(0, 2);
    feed(e.pane, typed{"cd"});
    feed(e.pane, control_char{char_code::ctrl_z});
    EXPECT_EQ(e.lines(), std::vector<std::string>{"ab"});
    EXPECT_EQ(restored, 1);
    feed(e.pane, control_char{char_code::ctrl_y});
    EXPECT_EQ(restored, 1) << "redone away from the saved text";

    // Saved in the middle of typing: the typing after the save is a step
    // of its own, so undo stops at the saved text.
    e.pane.mark_saved();
    feed(e.pane, typed{"ef"});
    feed(e.pane, control_char{char_code::ctrl_z});
    EXPECT_EQ(e.lines(), std::vector<std::string>{"abcd"});
    EXPECT_EQ(restored, 2);
    // The second mark replaced the first: ab is no longer the saved text, so coming back to it
    // reports nothing.
    feed(e.pane, control_char{char_code::ctrl_z});
    EXPECT_EQ(e.lines(), std::vector<std::string>{"ab"});
    EXPECT_EQ(restored, 2);
}
