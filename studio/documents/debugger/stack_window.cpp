/*
 * Draws the engine's two stacks, and the symbol names when there is a table, as columns that share
 * one scroll position, and maps pointer positions back to cells. Painting and hit testing both
 * rest on column_bounds and on the same row arithmetic, so a change to one must be matched in the
 * other. Elements are looked up in the engine at each paint, hover or click, and the selection is
 * kept as a column and a row. After the engine's stacks change, stacks_changed must be called to
 * scroll and repaint.
 */
#include "documents/debugger/stack_window.h"

#include "documents/debugger/element_reading.h"
#include "resources/drawing_resources.h"
#include "toolkit/device_context.h"
#include "toolkit/text.h"
#include "workbench/stack_text.h"

#include <tessel/script_engine.h>
#include <tessel/script_engine_debugger.h>

#include <algorithm>

namespace {

using stack = std::vector<std::vector<unsigned char>>;

const font& text_font(const drawing_resources& r)
{
    return r.font_named("Dflt");
}

// Divides by ten until one digit is left: 120, 12, 1 gives 3. Anything below 10, zero included,
// gives 1.
int decimal_digits(int n)
{
    int digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

}  // namespace

int stack_window_multi_line_document::line_count() const
{
    return static_cast<int>(std::max(engine_.main_stack.size(), engine_.alt_stack.size()));
}

const coloured_line& stack_window_multi_line_document::get_coloured_line(int) const
{
    // Static because the caller gets a reference, which must stay valid after the return.
    static const coloured_line none{};
    return none;
}

stack_window::stack_window(window& owner, const drawing_resources& resources, script_engine& engine,
                           symbol_table* symbols)
    : multi_line(owner, std::make_shared<stack_window_multi_line_document>(engine),
                 text_font(resources), false),
      resources_(resources),
      engine_(engine),
      symbols_(symbols)
{
}

// Both ends belong to the column, and each column starts one pixel after the one before ends: 160
// then 161, or 241 then 242 without symbols. A column that is not shown gets equal ends.
stack_window::bounds stack_window::column_bounds(column c) const
{
    const int l = rectangle().left;
    if (symbols_ != nullptr) {
        switch (c) {
        case column::symbols: return {l, l + 160};
        case column::alt_stack: return {l + 161, l + 320};
        case column::stack: return {l + 321, l + 482};
        case column::none: break;
        }
    } else {
        switch (c) {
        case column::alt_stack: return {l, l + 241};
        case column::stack: return {l + 242, l + 482};
        case column::symbols:
        case column::none: break;
        }
    }
    return {l, l};
}

stack_window::column stack_window::column_at(int x) const
{
    for (const column c : {column::symbols, column::alt_stack, column::stack}) {
        const bounds b = column_bounds(c);
        // The width test passes over a hidden column; without it the window's leftmost pixel would
        // count as the Symbols column even when there is no table.
        if (b.right > b.left && x >= b.left && x <= b.right)
            return c;
    }
    return column::none;
}

int stack_window::row_at(int y) const
{
    // The heading takes up the first row height under the margin, hence the 1 subtracted below.
    // With 16-pixel rows, 40 pixels under the margin and row 3 first visible, the result is 3 + 2
    // - 1 = 4. The row may lie past the end of the stacks, so callers check it through element_at
    // or cell_text.
    const int below_margin = y - rectangle().top - top_margin;
    if (below_margin < row_height())
        return -1;  // the heading row, or the margin above it
    return first_visible_row() + below_margin / row_height() - 1;
}

std::wstring stack_window::cell_text(column c, int row) const
{
    if (row < 0)
        return {};
    const auto i = static_cast<std::size_t>(row);
    switch (c) {
    case column::symbols:
        return symbols_ != nullptr && i < symbols_->names.size() ? to_wide(symbols_->names[i]) : std::wstring();
    case column::alt_stack:
    case column::stack: {
        const auto* element = element_at(c, row);
        return element != nullptr ? to_wide(element_reading(*element)) : std::wstring();
    }
    case column::none: break;
    }
    return {};
}

// Row 0 is the bottom of the stack, the first entry of the vector. The pointer goes into the
// engine's own storage, so it must not be kept while a script runs or the stacks are cleared.
const std::vector<unsigned char>* stack_window::element_at(column c, int row) const
{
    const stack* st = c == column::alt_stack ? &engine_.alt_stack : c == column::stack ? &engine_.main_stack : nullptr;
    if (st == nullptr || row < 0 || static_cast<std::size_t>(row) >= st->size())
        return nullptr;
    return &(*st)[static_cast<std::size_t>(row)];
}

// Looked up afresh on every call, so no pointer is held while the stacks grow or shrink.
const std::vector<unsigned char>* stack_window::selected_element() const
{
    return selected_ ? element_at(selected_->col, selected_->row) : nullptr;
}

bool stack_window::left_button_down(int x, int y)
{
    if (!rectangle().contains({x, y}))
        return false;
    const column c = column_at(x);
    const int row = row_at(y);
    // A click on the heading, a symbol or an empty cell is still consumed, but the earlier
    // selection stays.
    if (element_at(c, row) == nullptr)
        return true;
    selected_ = selection{c, row};
    // Calling an empty std::function throws, and the callback is optional.
    if (hover_)
        hover_(cell_text(c, row));
    invalidate_all();
    return true;
}

// The heading's row is not subtracted, which yields the extra row. With 200 pixels under the
// margin and 16-pixel rows, 201 / 16 gives 12: eleven full rows below the heading and a twelfth
// cut off.
int stack_window::rows_to_paint() const
{
    // One more than a full page: the last row may show in part.
    return std::max(0, (rectangle().bottom - top_margin - rectangle().top + 1) / row_height());
}

void stack_window::paint_heading(device_context& dc, bounds b, const std::string& heading) const
{
    const int text_width = dc.text_extent(heading).width;
    dc.set_text_colour(rgb(0, 0, 0));
    dc.text_out(b.left + text_indent + (b.right - b.left - text_width + 1) / 2, rectangle().top, heading);
}

void stack_window::paint_stack_column(device_context& dc, column c, const std::string& heading,
                                      const stack& st, const std::string& note) const
{
    const rect r = rectangle();
    const bounds b = column_bounds(c);
    // Besides clearing the column, this covers text that ran over from the column to the left,
    // which is why paint draws the columns from left to right.
    dc.fill_rect({b.left, r.top, b.right, r.bottom}, resources_.brush_named("White"));
    dc.select_pen(resources_.pen_named("DkGrey"));
    dc.move_to(b.right, r.top);
    dc.line_to(b.right, r.bottom);
    paint_heading(dc, b, heading + " (" + std::to_string(st.size()) + ")" + note);

    const int first = first_visible_row();
    const int rows = rows_to_paint();
    const int h = row_height();
    const int w = char_width();
    // The element text starts right of the widest row number on the page.
    const int x_element = b.left + text_indent + decimal_digits(first + rows - 1) * w + 10;
    // Counts the characters that start within the column, the last perhaps cut off. With two-digit
    // row numbers and 8-pixel characters the text starts 31 pixels in, so a column 240 wide fits
    // 209 / 8 + 1 = 27, and elements of up to 27 / 6 = 4 bytes print whole.
    const auto fitting = static_cast<std::size_t>(std::max(0, (b.right - x_element) / w + 1));
    for (int i = first; i < first + rows; ++i) {
        const int y = r.top + top_margin + h + (i - first) * h;
        dc.set_text_colour(row_number_colour);
        dc.text_out(b.left + text_indent, y, std::to_string(i));
        // Row numbers run on to the foot of the page, past the top of the stack; only the element
        // is left out.
        if (static_cast<std::size_t>(i) >= st.size())
            continue;
        // Only what fits the column is drawn: an element can print to
        // thousands of characters.
        const std::vector<unsigned char>& element = st[static_cast<std::size_t>(i)];
        // Filled before the text is drawn, and only from just left of the element, so that the row
        // number keeps its plain background.
        if (selected_ && selected_->col == c && selected_->row == i)
            dc.fill_rect({x_element - 2, y, b.right, y + h}, resources_.brush_named("Background"));
        // Each byte takes six characters ("0xab, "); an element too long for
        // the column shows as many as fit beside its length. The whole value
        // shows in the information line, on hover or click.
        std::string text;
        if (element.size() <= fitting / 6) {
            text = stack_element_text(element);
        } else {
            const std::string length = " \u2026 (" + std::to_string(element.size()) + " bytes)";
            // For 520 bytes the suffix takes 16 bytes in UTF-8, so with 40 characters fitting, (40
            // - 16 - 2) / 6 leaves room for 3 bytes. At least one byte is shown even with no room.
            // The end stays inside the element, because this branch needs more than fitting / 6
            // bytes and so at least one.
            const std::size_t room = fitting > length.size() + 2 ? (fitting - length.size() - 2) / 6 : 0;
            const auto end = element.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(room, 1));
            text = stack_element_text({element.begin(), end});
            text.pop_back();
            text += length;
        }
        dc.set_text_colour(rgb(0, 0, 0));
        dc.text_out(x_element, y, text);
    }
}

bool stack_window::paint(device_context& dc)
{
    const rect r = rectangle();
    dc.set_clip(r);
    dc.fill_rect(r, resources_.brush_named("White"));
    // Text drawn with its own background would blot out the selection's highlight.
    dc.set_background_transparent(true);
    dc.select_font(text_font(resources_));

    if (symbols_ != nullptr) {
        const bounds b = column_bounds(column::symbols);
        dc.select_pen(resources_.pen_named("DkGrey"));
        dc.move_to(b.right, r.top);
        dc.line_to(b.right, r.bottom);
        paint_heading(dc, b, "Symbols");
        const int first = first_visible_row();
        // The names may be fewer than the rows on the page. Each is drawn at the height of the
        // same row in the stack columns, so a name lines up with its alternate-stack slot.
        const int end = std::min(first + rows_to_paint(), static_cast<int>(symbols_->names.size()));
        dc.set_text_colour(rgb(0, 0, 0));
        for (int i = first; i < end; ++i)
            dc.text_out(b.left + text_indent, r.top + top_margin + row_height() * (1 + i - first),
                        symbols_->names[static_cast<std::size_t>(i)]);
    }
    paint_stack_column(dc, column::alt_stack, "ALT-STACK", engine_.alt_stack);
    // The main stack's heading also tells how deep the open conditionals go.
    const std::size_t open = engine_.exec_flags.size();
    paint_stack_column(dc, column::stack, "STACK", engine_.main_stack,
                       open == 0 ? std::string() : ", IF depth " + std::to_string(open));
    dc.remove_clip();
    return true;
}

bool stack_window::mouse_move(int x, int y)
{
    if (!rectangle().contains({x, y}))
        return false;
    const int row = row_at(y);
    if (row < 0)
        return true;
    if (hover_)
        hover_(cell_text(column_at(x), row));
    return true;
}

void stack_window::stacks_changed()
{
    // The last row is the top of the deeper stack. With both stacks empty there is no row to
    // scroll to, only a repaint to ask for.
    const int last = document().line_count() - 1;
    if (last >= 0)
        ensure_row_visible(last);
    else
        invalidate_all();
}

void stack_window::stacks_cleared()
{
    selected_.reset();
    // These are the engine's own stacks, not copies, so whatever runs next starts without them.
    engine_.main_stack.clear();
    engine_.alt_stack.clear();
    if (symbols_ != nullptr)
        symbols_->clear();
    // A window left scrolled to row 40 would otherwise go on numbering from there over empty
    // stacks.
    ensure_row_visible(0);
    invalidate_all();
}
