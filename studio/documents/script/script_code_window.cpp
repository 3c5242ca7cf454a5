#include "documents/script/script_code_window.h"

#include "documents/debugger/breakpoints.h"
#include "documents/debugger/script_debug_session.h"

script_code_window::script_code_window(window& owner, std::shared_ptr<multi_line_document> doc,
                                       const breakpoints& marks, const script_debug_session& session)
    : code_window(owner, std::move(doc), true, line_band::none), marks_(marks), session_(session)
{
}

void script_code_window::begin_debugging()
{
    if (!caret_hidden())
        stored_caret_ = caret_position();
    set_caret_hidden(true);
}

void script_code_window::show_line(int row)
{
    ensure_row_visible(row);
}

void script_code_window::end_debugging(std::optional<int> failed_line)
{
    if (failed_line)
        move_caret(*failed_line, 0);
    else if (caret_hidden())
        move_caret(stored_caret_.row, stored_caret_.column);
    set_caret_hidden(false);
    invalidate_all();
}

bool script_code_window::left_button_down(int x, int y)
{
    const rect r = rectangle();
    if (!r.contains({x, y}))
        return false;
    if (x >= r.left + gutter_width)
        return code_window::left_button_down(x, y);
    const int row = first_visible_row() + (y - r.top - top_margin - 1) / row_height();
    if (y >= r.top + top_margin + 1 && row < document().line_count() && gutter_click_)
        gutter_click_(row);
    return true;
}

bool script_code_window::key_down(vkey key, key_modifiers modifiers)
{
    if (session_.debugging() && key == vkey::del)
        return true;
    return code_window::key_down(key, modifiers);
}

bool script_code_window::character(char32_t code, key_modifiers modifiers)
{
    // Copying still works; everything that would change the text waits
    // until the run ends.
    if (session_.debugging() && code != char_code::ctrl_c)
        return true;
    return code_window::character(code, modifiers);
}

bool script_code_window::has_breakpoint(int row) const
{
    return row >= 0 && marks_.contains(static_cast<unsigned>(row));
}

std::optional<int> script_code_window::current_line() const
{
    // Fast Execute without debugging also leaves a line to go on from.
    if (session_.debugging() || session_.current_line() > 0)
        return session_.current_line();
    return session_.failed_line();
}
