/*
 * Tests the stack pane in two settings: alone, on an engine whose stacks the tests fill by hand,
 * and inside a script view that has run a real script. The first group covers hover texts,
 * columns, painted pixels and scrolling; the second follows an element from the mouse to the
 * information line and the clipboard. In stack_setup the pane's corner is at (10, 10) of its
 * owner, which is why coordinates there are written as 10 plus an offset. Row 0 is the bottom of a
 * stack, the element pushed first.
 */
#include "script/script_fixture.h"

#include "documents/debugger/element_reading.h"
#include "documents/debugger/stack_window.h"
#include "test_resources.h"
#include "toolkit/clipboard.h"
#include "toolkit/device_context.h"

#include <tessel/symbol_table.h>

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<unsigned char> bytes(std::initializer_list<unsigned char> b)
{
    return b;
}

// A stack window on its own engine, `rows` rows high below the heading.
struct stack_setup {
    // The extra row is the heading. The height stops one pixel short of the full rows, and the
    // scrolling test asserts that the pane still counts `rows` of them as visible.
    explicit stack_setup(int rows, symbol_table* symbols = nullptr) : pane(owner, test_resources(), engine, symbols)
    {
        const int height = (rows + 1) * pane.row_height() + multi_line::top_margin - 1;
        owner.set_client_size({520, 20 + height});
        pane.set_rect({10, 10, 10 + stack_window::width, 10 + height});
    }

    // The y in the middle of a row on screen.
    int row_y(int screen_row) const
    {
        // Counts rows from the top of the pane, not from the bottom of the stack, so the two agree
        // only while the pane is not scrolled. The 1 added skips the heading.
        return 10 + multi_line::top_margin + (screen_row + 1) * pane.row_height() + pane.row_height() / 2;
    }

    // The pane is built from the owner and the engine, so both must be declared before it.
    window owner;
    script_engine engine;
    stack_window pane;
};

bool dark(colour c)
{
    return c.red < 90 && c.green < 90 && c.blue < 90;
}
bool teal(colour c)
{
    return c.red < 100 && c.green > 100 && c.blue > 100;
}

// Counts matching pixels; the right and bottom edges of the area are excluded, so adjoining bands
// share no pixel.
int count(const image& picture, const rect& area, const std::function<bool(colour)>& match)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += match(picture.pixel(x, y));
    return n;
}

}  // namespace

TEST(stack_window, element_reading)
{
    struct reading_case {
        std::vector<unsigned char> element;
        std::string text;
    };
    // Numbers are read as script numbers: lowest byte first, with the sign in the top bit of the
    // last byte. So {0x68, 0x69} is 0x6968 = 26984, and {0x01, 0xff} is minus 0x7f01 = -32513.
    // {0x00, 0x80} is negative zero and reads as 0. The five-byte elements get no number, and the
    // quoted text appears only in the cases where every byte is printable.
    const std::vector<reading_case> cases{
        {{0x68, 0x69}, "{0x68, 0x69} = 26984 = \"hi\""},
        {{0x01, 0xff}, "{0x01, 0xff} = -32513"},
        {{}, "{} = 0"},
        {{0x81}, "{0x81} = -1"},
        {{0x00, 0x80}, "{0x00, 0x80} = 0"},
        {{'h', 'e', 'l', 'l', 'o'}, "{0x68, 0x65, 0x6c, 0x6c, 0x6f} = \"hello\""},
        {{0x01, 0x02, 0x03, 0x04, 0x05}, "{0x01, 0x02, 0x03, 0x04, 0x05}"},
    };
    for (const reading_case& c : cases)
        EXPECT_EQ(element_reading(c.element), c.text);
}

TEST(stack_window, hover_texts_by_column_and_row)
{
    stack_setup s(10);
    s.engine.main_stack = {bytes({1}), bytes({0x01, 0xff}), {}};
    s.engine.alt_stack = {bytes({'a'})};
    std::vector<std::wstring> seen;
    s.pane.set_hover_callback([&](const std::wstring& text) { seen.push_back(text); });

    const int alt_x = 10 + 100;
    const int stack_x = 10 + 300;
    s.pane.mouse_move(stack_x, 10 + 2);  // heading: nothing happens
    EXPECT_TRUE(seen.empty());
    s.pane.mouse_move(stack_x, s.row_y(1));
    s.pane.mouse_move(stack_x, s.row_y(2));
    s.pane.mouse_move(alt_x, s.row_y(0));
    s.pane.mouse_move(alt_x, s.row_y(1));  // no element there
    s.pane.mouse_move(10 + 490, s.row_y(0));  // right of the STACK column
    // The last two moves each report an empty text, so the callback also fires when there is
    // nothing to show, and a listener can clear the old reading.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"{0x01, 0xff} = -32513", L"{} = 0", L"{0x61} = 97 = \"a\"", L"", L""}));
}

TEST(stack_window, symbols_column_names_the_slots)
{
    symbol_table symbols;
    symbols.insert("x");
    symbols.insert("y");
    // Passing a table adds the symbols column on the left and moves the other two: 300 from the
    // pane's left edge lies in STACK without it, while 200 is still ALT-STACK with it.
    stack_setup s(10, &symbols);
    EXPECT_EQ(s.pane.column_at(10 + 100), stack_window::column::symbols);
    EXPECT_EQ(s.pane.column_at(10 + 200), stack_window::column::alt_stack);
    EXPECT_EQ(s.pane.column_at(10 + 400), stack_window::column::stack);
    EXPECT_EQ(s.pane.cell_text(stack_window::column::symbols, 1), L"y");
    EXPECT_EQ(s.pane.cell_text(stack_window::column::symbols, 2), L"");

    // Clearing also empties the caller's own symbol table, which the pane reaches through the
    // pointer it was given.
    s.pane.stacks_cleared();
    EXPECT_TRUE(symbols.names.empty());

    stack_setup plain(10);
    EXPECT_EQ(plain.pane.column_at(10 + 100), stack_window::column::alt_stack);
    EXPECT_EQ(plain.pane.column_at(10 + 300), stack_window::column::stack);
}

TEST(stack_window, paints_two_columns_with_their_depths)
{
    ASSERT_FALSE(QFontDatabase::families().isEmpty()) << "without fonts text paints as boxes";
    stack_setup s(8);
    s.engine.main_stack = {bytes({1}), bytes({2}), bytes({3})};
    // A backdrop colour the pane is not expected to use, so any pixel left unpainted can be found
    // at the end. It also counts as dark, so the checks for zero dark pixels would fail on an
    // unpainted cell too.
    image picture(520, 300, rgb(1, 2, 3));
    device_context dc(picture);
    s.pane.paint(dc);

    const int h = s.pane.row_height();
    const auto row_band = [&](int row, int left, int right) {
        const int top = 10 + multi_line::top_margin + (row + 1) * h;
        return rect{left, top, right, top + h};
    };
    // Elements in the STACK column only; row numbers in both columns, down
    // to the bottom of the pane.
    const int alt_elements = 10 + 30;
    // STACK starts 242 pixels into the pane; the 30 after that leave out the row numbers, which
    // are looked for separately by their teal colour.
    const int stack_elements = 10 + 242 + 30;
    for (int row = 0; row < 3; ++row) {
        EXPECT_GT(count(picture, row_band(row, stack_elements, 10 + 480), dark), 10) << row;
        EXPECT_EQ(count(picture, row_band(row, alt_elements, 10 + 240), dark), 0) << row;
    }
    EXPECT_EQ(count(picture, row_band(3, stack_elements, 10 + 480), dark), 0);
    // Row 7 is the last of the eight and holds no element in either column, yet its number must be
    // drawn.
    EXPECT_GT(count(picture, row_band(7, 10, 10 + 20), teal), 3);
    EXPECT_GT(count(picture, row_band(7, 10 + 242, 10 + 262), teal), 3);
    // Headings "ALT-STACK (0)" and "STACK (3)" in black on the top row; the
    // pane is filled.
    EXPECT_GT(count(picture, {10, 10, 10 + 240, 10 + h}, dark), 20);
    EXPECT_GT(count(picture, {10 + 242, 10, 10 + 480, 10 + h}, dark), 20);
    EXPECT_EQ(count(picture, {10, 10, 10 + stack_window::width, 10 + 8 * h}, [](colour c) { return c == rgb(1, 2, 3); }), 0);
}

TEST(stack_window, scrolls_by_pages_to_the_last_row)
{
    stack_setup s(5);
    // Fatal on failure, because the row numbers expected below all depend on a page of five.
    ASSERT_EQ(s.pane.visible_rows(), 5);
    const auto push = [&](int n) {
        for (int i = 0; i < n; ++i)
            s.engine.main_stack.push_back(bytes({static_cast<unsigned char>(i)}));
        // One notification for the whole batch: the engine's stack is changed behind the pane's
        // back, and the pane scrolls when told.
        s.pane.stacks_changed();
    };
    push(4);
    EXPECT_EQ(s.pane.first_visible_row(), 0);
    push(3);  // last row 6: a page on, but no further than the last rows fill
    EXPECT_EQ(s.pane.first_visible_row(), 1);
    push(6);  // last row 12
    EXPECT_EQ(s.pane.first_visible_row(), 7) << "never beyond the last full page";
    s.engine.main_stack.resize(2);
    s.pane.stacks_changed();
    EXPECT_EQ(s.pane.first_visible_row(), 0);
    // This empties the engine's stack itself, not just the pane's view of it.
    s.pane.stacks_cleared();
    EXPECT_TRUE(s.engine.main_stack.empty());
    EXPECT_EQ(s.pane.first_visible_row(), 0);
}

TEST(stack_window, view_information_line_shows_the_hovered_element)
{
    script_fixture f("'hi' OP_1");
    // The first press starts the session and the second runs the only line, leaving 'hi' in row 0
    // and 1 above it.
    f.press({resource::command::start_debugging, resource::command::start_debugging});
    const rect r = f.view->stacks().rectangle();
    // One and a half row heights: the heading, then half of row 0.
    const int row0 = r.top + multi_line::top_margin + f.view->stacks().row_height() * 3 / 2;
    f.view->mouse_move(r.left + 300, row0);
    EXPECT_EQ(f.view->information(), L"{0x68, 0x69} = 26984 = \"hi\"");
    // Hovering must also ask the owner for a repaint, or the new information line would not reach
    // the screen.
    EXPECT_FALSE(f.host.owner().invalid_area().empty());
    f.view->mouse_move(r.left + 300, row0 + 5 * f.view->stacks().row_height());
    EXPECT_EQ(f.view->information(), L"");
}

// A click selects an element and shows its whole reading; Copy (the Edit
// command, Ctrl+C, or the stack window's context menu) puts its hex on the
// clipboard, until the code pane is clicked again.
TEST(stack_window, a_selected_element_copies_as_hex)
{
    const std::string long_hex(200, 'a');  // 100 bytes, wider than the column
    // 0x64 is 100, the length of the data that follows. The stack ends as 01, the long element and
    // 01 in rows 0 to 2.
    script_fixture f("L1 0x01 OP_PUSHDATA1 0x64 0x" + long_hex + " OP_1");
    f.press({resource::command::start_debugging, resource::command::start_debugging});
    ASSERT_EQ(f.main_stack().size(), 3u);
    const rect r = f.view->stacks().rectangle();
    const int h = f.view->stacks().row_height();
    // Two and a half row heights: the heading, row 0 and half of row 1, the long element.
    const int row1 = r.top + multi_line::top_margin + h * 5 / 2;
    f.view->left_button_down(r.left + 300, row1);
    EXPECT_TRUE(f.view->information().starts_with(L"{0xaa, 0xaa,")) << f.view->information();
    EXPECT_TRUE(f.view->information().ends_with(L"0xaa}")) << "the whole value";
    f.view->command(resource::command::edit_copy, 0);
    EXPECT_EQ(clipboard::text(), long_hex);

    // The reply has to be queued before context_menu opens the popup that takes it.
    f.host.script().answer_popup(resource::command::edit_copy);
    // The menu opens on row 2 while row 1 is still selected, and the expected "01" shows that Copy
    // takes the element under the pointer.
    f.view->context_menu(r.left + 300, row1 + h);
    EXPECT_EQ(clipboard::text(), "01");
    // Ctrl+C, as the menu's Copy names it, copies the element too.
    f.view->left_button_down(r.left + 300, row1);
    // Emptied first, so the text checked next can only come from Ctrl+C.
    clipboard::set_text("");
    f.view->character(char_code::ctrl_c, no_modifiers);
    EXPECT_EQ(clipboard::text(), long_hex);

    // Back in the code pane, Copy copies text again.
    const rect code = f.view->code().rectangle();
    f.view->left_button_down(code.left + 60, code.top + 5);
    f.view->command(resource::command::edit_copy, 0);
    EXPECT_NE(clipboard::text(), "01");
}
