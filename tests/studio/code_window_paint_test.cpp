/*
 * Paints a code window into an off-screen picture and checks the result by reading pixels. The
 * rendered helper sets up owner, document, pane and picture, and turns rows and columns into pixel
 * areas; tests change the pane, call paint, then count pixels of a colour in an area or compare
 * single ones. Text is matched by colour family, while fills and box lines are matched exactly.
 */
#include "editor_fixture.h"

#include "resources/drawing_resources.h"
#include "documents/script/script_colourer.h"
#include "toolkit/device_context.h"

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Supplies the two answers that painting asks for, so that tests can place marks by setting
// fields. Rows count from 0, so -1 marks no breakpoint.
class marked_window : public code_window {
public:
    using code_window::code_window;
    int breakpoint_row = -1;
    std::optional<int> current;

protected:
    bool has_breakpoint(int row) const override { return row == breakpoint_row; }
    std::optional<int> current_line() const override { return current; }
};

// The pane covers 400 by 200 pixels, inset by 10 on each side of the picture. The picture starts
// in rgb(1, 2, 3), a colour the pane does not use, so unpainted pixels can be recognised.
struct rendered {
    explicit rendered(std::vector<std::string> lines)
        : doc(std::make_shared<code_document>(script_colourer(), printable_ascii)),
          pane(owner, test_resources(), doc, true),
          picture(420, 220, rgb(1, 2, 3))
    {
        for (const auto& line : lines)
            doc->add_line(line);
        owner.set_client_size({420, 220});
        pane.set_rect({10, 10, 410, 210});
    }

    image& paint()
    {
        // The device context ends with this call, so painting is finished before the caller reads
        // any pixel.
        device_context dc(picture);
        pane.paint(dc);
        return picture;
    }

    // The 10 is the top of the pane. Rows count from the first visible one, not from the start of
    // the document, which matters once the pane has scrolled.
    int row_y(int row) const { return 10 + multi_line::top_margin + 1 + row * pane.row_height(); }

    // How many pixels of the area match.
    int count(const rect& area, const std::function<bool(colour)>& match) const
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += match(picture.pixel(x, y));
        return n;
    }

    // The cells of columns [from, to) of a row.
    rect cells(int row, int from, int to) const
    {
        return {pane.text_start() + from * pane.char_width(), row_y(row), pane.text_start() + to * pane.char_width(),
                row_y(row) + pane.row_height()};
    }

    // The order of these members matters: pane is constructed from owner and doc, so both must be
    // declared before it, and it is destroyed before them.
    window owner;
    std::shared_ptr<code_document> doc;
    marked_window pane;
    image picture;
};

// The colour tests accept ranges because smoothed glyph edges blend the text colour with the
// background.
bool bluish(colour c)
{
    return c.blue > 150 && c.red < 120 && c.green < 120;
}
bool greenish(colour c)
{
    return c.green > 100 && c.red < 100 && c.blue < 100;
}
bool blackish(colour c)
{
    return c.red < 90 && c.green < 90 && c.blue < 90;
}
bool tealish(colour c)
{
    return c.red < 100 && c.green > 100 && c.blue > 100 && std::abs(c.green - c.blue) < 30;
}
bool is(colour c, colour wanted)
{
    return c == wanted;
}

}  // namespace

TEST(code_window, needs_fonts)
{
    ASSERT_FALSE(QFontDatabase::families().isEmpty()) << "without fonts text paints as boxes";
}

TEST(code_window, paints_colour_runs_and_line_numbers)
{
    // Columns: "OP_DUP," takes 0 to 6, OP_HASH160 8 to 17 and the comment 19 to 24. The areas
    // below use these numbers with the end excluded.
    rendered r({"OP_DUP, OP_HASH160 # note", "unknown"});
    r.paint();
    // "OP_DUP," is one unknown word: black. OP_HASH160 blue, the comment green.
    EXPECT_GT(r.count(r.cells(0, 0, 7), blackish), 10);
    EXPECT_EQ(r.count(r.cells(0, 0, 7), bluish), 0);
    EXPECT_GT(r.count(r.cells(0, 8, 18), bluish), 20);
    EXPECT_EQ(r.count(r.cells(0, 8, 18), greenish), 0);
    EXPECT_GT(r.count(r.cells(0, 19, 25), greenish), 10);
    EXPECT_GT(r.count(r.cells(1, 0, 7), blackish), 10);

    // Line numbers start 20 pixels right of the pane, in dark cyan; the
    // text starts 11 pixels right of the one-digit column.
    const int digit = r.pane.text_start() - (10 + 20 + 11);
    EXPECT_GT(digit, 3);
    const rect number{30, r.row_y(1), 30 + digit, r.row_y(1) + r.pane.row_height()};
    EXPECT_GT(r.count(number, tealish), 3);
    EXPECT_EQ(r.count({10, 10, 410, 210}, [](colour c) { return c == rgb(1, 2, 3); }), 0) << "the pane is filled";
}

TEST(code_window, gutter_and_caret_row_box)
{
    rendered r({"OP_1", "OP_2", "OP_3"});
    r.pane.move_caret(1, 0);
    r.paint();
    const colour background = rgb(230, 230, 250);
    // The gutter is 17 pixels wide and as high as the pane, so all 3400 pixels must have the exact
    // background; neither text nor the caret box may reach into it.
    EXPECT_EQ(r.count({10, 10, 27, 210}, [&](colour c) { return is(c, background); }), 17 * 200);
    EXPECT_EQ(r.picture.pixel(27, 100), rgb(255, 255, 255));

    // The box begins 3 pixels left of the text. Its top line is two pixels thick, at y and y + 1.
    // Column 300 lies beyond the short text, so glyphs cannot disturb the samples, and 409 is the
    // last column inside the pane.
    const int box_left = r.pane.text_start() - 3;
    const int y = r.row_y(1);
    const int h = r.pane.row_height();
    const colour grey = code_window::caret_box_colour;
    EXPECT_EQ(r.picture.pixel(box_left, y + h / 2), grey) << "left edge";
    EXPECT_EQ(r.picture.pixel(300, y), grey) << "top line";
    EXPECT_EQ(r.picture.pixel(300, y + 1), grey);
    EXPECT_EQ(r.picture.pixel(300, y + h - 1), grey) << "bottom line";
    EXPECT_EQ(r.picture.pixel(409, y), grey) << "to the right edge";
    EXPECT_EQ(r.picture.pixel(300, y + h / 2), rgb(255, 255, 255));
    EXPECT_EQ(r.picture.pixel(box_left, r.row_y(2) + h / 2), rgb(255, 255, 255)) << "other rows have no box";
}

TEST(code_window, marks_breakpoints_and_the_current_line)
{
    rendered r({"OP_1", "OP_2", "OP_3"});
    r.pane.breakpoint_row = 0;
    r.pane.current = 2;
    r.paint();
    const auto reddish = [](colour c) { return c.red > 150 && c.green < 100 && c.blue < 100; };
    const auto yellowish = [](colour c) { return c.red > 200 && c.green > 180 && c.blue < 80; };
    // Counting in a 14-pixel square at the row's top finds the mark without fixing its exact
    // shape; the same square one row down must have none.
    EXPECT_GT(r.count({12, r.row_y(0), 26, r.row_y(0) + 14}, reddish), 40);
    EXPECT_EQ(r.count({12, r.row_y(1), 26, r.row_y(1) + 14}, reddish), 0);
    EXPECT_GT(r.count({13, r.row_y(2) + 1, 25, r.row_y(2) + 12}, yellowish), 30);
    // White in the bitmaps is transparent: the gutter shows through.
    EXPECT_EQ(r.picture.pixel(12, r.row_y(0)), rgb(230, 230, 250));
}

TEST(code_window, paints_only_the_visible_rows)
{
    std::vector<std::string> lines;
    // The remainder keeps the names within OP_0 to OP_15, which are known opcodes and therefore
    // painted blue.
    for (int i = 0; i < 1000; ++i)
        lines.push_back("OP_" + std::to_string(i % 16));
    rendered r(lines);
    r.pane.ensure_row_visible(995);
    r.paint();
    // Four-digit numbers make the number column four digits wide.
    rendered one_line({"OP_1"});
    // 41 is the pane's left edge 10 plus the margins 20 and 11, so what remains is the width of
    // the number column: four digits for 1000 lines against one for a single line.
    EXPECT_EQ(r.pane.text_start() - 41, 4 * (one_line.pane.text_start() - 41));
    EXPECT_GT(r.pane.first_visible_row(), 900);
    EXPECT_GT(r.count(r.cells(0, 0, 4), bluish), 5) << "the first visible row is drawn at the top";
}
