/*
 * Makes the code window follow a debugging run: it hides and restores the caret, refuses edits
 * while text_locked() holds, and turns clicks in the gutter into calls of the registered handler.
 * begin_debugging() and end_debugging() work as a pair through stored_caret_. Keys, characters and
 * commands each pass their own lock test before the base class sees them.
 */
#include "documents/debugger/debugger_code_window.h"

#include "resources/resource_ids.h"

namespace {

// Copying and selecting leave the text as it is.
bool changes_text(int command)
{
    return command != resource::command::edit_copy && command != resource::command::select_all;
}

}  // namespace

debugger_code_window::debugger_code_window(window& owner, const drawing_resources& resources,
                                           std::shared_ptr<multi_line_document> doc)
    : code_window(owner, resources, std::move(doc), true)
{
}

void debugger_code_window::begin_debugging()
{
    // A second call during a run keeps the first position, as the caret is then already hidden.
    if (!caret_hidden())
        stored_caret_ = caret_position();
    set_caret_hidden(true);
}

void debugger_code_window::show_line(int row)
{
    ensure_row_visible(row);
}

void debugger_code_window::end_debugging(std::optional<int> failed_line)
{
    // A failing row wins over the stored caret.
    if (failed_line)
        move_caret(*failed_line, 0);
    else if (caret_hidden())
        move_caret(stored_caret_.row, stored_caret_.column);
    set_caret_hidden(false);
    invalidate_all();
}

bool debugger_code_window::left_button_down(int x, int y)
{
    const rect r = rectangle();
    if (!r.contains({x, y}))
        return false;
    if (x >= r.left + gutter_width)
        return code_window::left_button_down(x, y);
    // With rows 16 high and row 10 first, an offset of 40 gives row 12. Offsets of -1 to -15 also
    // divide to 0, so the next test must check y itself.
    const int row = first_visible_row() + (y - r.top - top_margin - 1) / row_height();
    if (y >= r.top + top_margin + 1 && row < document().line_count() && gutter_click_)
        gutter_click_(row);
    return true;
}

bool debugger_code_window::key_down(vkey key, key_modifiers modifiers)
{
    if (text_locked() && key == vkey::del)
        return true;
    return code_window::key_down(key, modifiers);
}

bool debugger_code_window::run_command(int id)
{
    if (text_locked() && changes_text(id))
        return true;
    return code_window::run_command(id);
}

bool debugger_code_window::command_applies(int id) const
{
    return !(text_locked() && changes_text(id)) && code_window::command_applies(id);
}

bool debugger_code_window::character(char32_t code, key_modifiers modifiers)
{
    // Copying still works; everything that would change the text waits
    // until the lock ends.
    if (text_locked() && code != char_code::ctrl_c)
        return true;
    return code_window::character(code, modifiers);
}
