/*
 * Paints a code pane from its document and scroll position. A paint fills the background and
 * gutter, then draws the rows in view, each as number, selection, coloured text, marks and caret
 * box, so later parts lie over earlier ones. Text starts at a place that shifts with the digits of
 * the line count. Derived views change the marks and row numbers through the virtual functions
 * that paint_row asks.
 */
#include "editor/code_window.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/drawing_resources.h"
#include "toolkit/device_context.h"

#include <string>

namespace {

// Counts divisions by ten until nothing is left: 120 gives 3, but 0 gives 0, so an empty document
// has a number column of no width.
int decimal_digits(int n)
{
    int digits = 0;
    for (; n > 0; n /= 10)
        ++digits;
    return digits;
}

const font& text_font(const drawing_resources& r)
{
    return r.font_named("Dflt");
}

}  // namespace

code_window::code_window(window& owner, const drawing_resources& resources, std::shared_ptr<multi_line_document> doc,
                         bool editable)
    : multi_line(owner, std::move(doc), text_font(resources), editable),
      resources_(resources),
      digit_width_(text_font(resources_).text_extent(std::string_view("9")).width)
{
}

int code_window::number_column_width() const
{
    return decimal_digits(document().line_count()) * digit_width_;
}

int code_window::text_start() const
{
    // With 120 lines, digits 7 pixels wide and the pane at x 0, text starts at 20 + 21 + 11 = 52.
    return rectangle().left + number_column_offset + number_column_width() + text_gap;
}

bool code_window::paint(device_context& dc)
{
    const rect r = rectangle();
    dc.set_clip(r);
    dc.fill_rect(r, resources_.brush_named("White"));
    dc.fill_rect({r.left, r.top, r.left + gutter_width, r.bottom}, resources_.brush_named("Background"));
    dc.set_background_transparent(true);
    dc.select_font(text_font(resources_));
    const int x_text = text_start();
    // visible_rows() is one less than the whole rows that fit, so 2 more covers the last whole row
    // and a partly shown one below it.
    const int end = std::min(document().line_count(), first_visible_row() + visible_rows() + 2);
    for (int row = first_visible_row(); row < end; ++row)
        paint_row(dc, row, x_text);
    dc.remove_clip();
    return true;
}

void code_window::paint_row(device_context& dc, int row, int x_text) const
{
    const rect r = rectangle();
    const int y = row_y(row);
    const int height = row_height();
    const int width = char_width();
    if (const auto number = line_number(row)) {
        dc.set_text_colour(line_number_colour);
        dc.text_out(r.left + number_column_offset, y, std::to_string(*number));
    }

    const coloured_line& line = document().get_coloured_line(row);
    // Only the columns that show in the pane are drawn.
    const int first_column = first_visible_column();
    // The extra column is the one the right edge cuts through: 200 pixels at 8 a column give 26
    // columns.
    const int end_column = first_column + (r.right - x_text) / width + 1;
    if (const auto range = selection(); range && range->first.row <= row && row <= range->second.row) {
        // Starting no further left than the first visible column keeps the fill out of the number
        // column.
        const int from = std::max(row == range->first.row ? range->first.column : 0, first_column);
        // A selected line break shows as one selected column.
        const int to = row == range->second.row ? range->second.column : static_cast<int>(line.text.size()) + 1;
        if (from < to)
            dc.fill_rect({column_x(from), y, column_x(to), y + height}, brush{selection_colour});
    }
    for (const colour_run& run : line.runs) {
        // A run over columns 10 to 14 with column 12 scrolled to the left edge is drawn from 12
        // on.
        const int from = std::max(run.start, first_column);
        const int to = std::min(run.start + run.length, end_column);
        if (from >= to)
            continue;
        dc.set_text_colour(run.col);
        dc.text_out(column_x(from), y,
                    std::string_view(line.text).substr(static_cast<std::size_t>(from),
                                                       static_cast<std::size_t>(to - from)));
    }
    constexpr colour transparent = rgb(255, 255, 255);
    if (has_breakpoint(row))
        dc.draw_bitmap(bitmap_resource(resource::breakpoint_bitmap), r.left + 2, y, transparent);
    if (current_line() == row)
        dc.draw_bitmap(bitmap_resource(current_line_skipped() ? resource::skipped_line_bitmap
                                                              : resource::current_line_bitmap),
                       r.left + 3, y + 1, transparent);
    // Drawn last so that neither selection nor text covers it; the box has no right edge.
    if (row == caret_row()) {
        const brush box{caret_box_colour};
        dc.fill_rect({x_text - 3, y, r.right, y + 2}, box);
        dc.fill_rect({x_text - 3, y + height - 2, r.right, y + height}, box);
        dc.fill_rect({x_text - 3, y, x_text - 2, y + height}, box);
    }
}
