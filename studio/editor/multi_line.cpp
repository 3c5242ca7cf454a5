/*
 * Turns keys, characters, commands, scroll bars and the mouse into caret moves, scrolling and
 * edits of a text pane. The caret and selection anchor live in editing_, the first visible row and
 * column here; place_caret works out the caret's pixels from both, so it has to follow a change to
 * either. Changes to the text by typing and commands go through edit(), which makes one undo step
 * of them and then repairs the view. The owner's caret exists only while has_caret() holds, so the
 * flags behind it change in step with creating and destroying it.
 */
#include "editor/multi_line.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "editor/editor_keys.h"
#include "toolkit/clipboard.h"
#include "toolkit/window.h"

#include <algorithm>

namespace {

// These are the keys move_key acts on; a new one has to be added in both places.
bool is_movement(vkey key)
{
    switch (key) {
    case vkey::page_up:
    case vkey::page_down:
    case vkey::end:
    case vkey::home:
    case vkey::left:
    case vkey::right:
    case vkey::up:
    case vkey::down:
        return true;
    default:
        return false;
    }
}

}  // namespace


// `doc` must not be null, since it is dereferenced here. The character width is at least 1 because
// columns are found by dividing by it.
multi_line::multi_line(window& owner, std::shared_ptr<multi_line_document> doc, const font& text_font, bool editable)
    : owner_(owner),
      doc_(std::move(doc)),
      editable_(editable),
      row_height_(text_font.metrics().height + text_font.metrics().external_leading + 2),
      char_width_(std::max(1, text_font.metrics().average_char_width)),
      editing_(*doc_)
{
}

multi_line::~multi_line()
{
    if (has_caret())
        owner_.destroy_caret();
}

bool multi_line::has_caret() const
{
    return focused_ && editable_ && !caret_hidden_;
}

void multi_line::set_caret_hidden(bool hidden)
{
    if (hidden == caret_hidden_)
        return;
    // Asked while the flag still has its old value; once it is set, has_caret() is false and the
    // caret would stay behind.
    if (hidden && has_caret())
        owner_.destroy_caret();
    caret_hidden_ = hidden;
    if (!hidden && has_caret()) {
        owner_.create_caret(caret_width, caret_height);
        place_caret(editing_.caret.column);
    }
}

int multi_line::visible_rows() const
{
    // One less than the whole rows that fit: 168 usable pixels at 16 a row give 10 - 1 = 9. A very
    // low pane gives 0 or less, so callers that page by it take at least 1.
    return (rect_.bottom - rect_.top - top_margin + 1) / row_height_ - 1;
}

int multi_line::visible_columns() const
{
    return std::max(1, (rect_.right - scroll_bar_width - text_start()) / char_width_);
}

int multi_line::column_x(int column) const
{
    // Columns scrolled off to the left come out left of text_start(); show_caret_if_visible relies
    // on that to hide the caret.
    return text_start() + (column - first_visible_column_) * char_width_;
}

int multi_line::row_y(int row) const
{
    return rect_.top + top_margin + 1 + (row - first_visible_row_) * row_height_;
}

void multi_line::invalidate_row(int row)
{
    const int y = row_y(row);
    // Cut to the pane, so that a row partly off the page doesn't repaint the owner's other areas.
    owner_.invalidate({rect_.left, std::max(y, rect_.top), rect_.right, std::min(y + row_height_, rect_.bottom)});
}

void multi_line::invalidate_all()
{
    owner_.invalidate(rect_);
}

void multi_line::set_rect(const rect& r)
{
    rect_ = r;
    scroll_bar_.move({r.right - scroll_bar_width, r.top, r.right, r.bottom});
    horizontal_bar_.move(horizontal_bar_area());
    update_horizontal_bar();
    // The caret's pixels depend on the rectangle and would otherwise be those of the old place.
    place_caret(editing_.caret.column);
    invalidate_all();
}

void multi_line::create_scroll_bar()
{
    scroll_bar_.create(owner_, {rect_.right - scroll_bar_width, rect_.top, rect_.right, rect_.bottom});
    update_scroll_bar();
}

void multi_line::destroy_scroll_bar()
{
    scroll_bar_.destroy();
    horizontal_bar_.destroy();
}

void multi_line::update_scroll_bar()
{
    scroll_bar_.set_range(0, std::max(doc_->line_count() - 1, 0));
    scroll_bar_.set_position(editing_.caret.row);
    update_horizontal_bar();
}

rect multi_line::horizontal_bar_area() const
{
    return {rect_.left, rect_.bottom - scroll_bar_width, rect_.right - scroll_bar_width, rect_.bottom};
}

// The bar lies over the bottom of the pane, in the space below the last
// whole row.
void multi_line::update_horizontal_bar()
{
    if (!scrolls_sideways())
        return;
    // One column more than the widest line, for the caret after its end.
    const int last_first = std::max(editing_.widest_line() + 1 - visible_columns(), 0);
    // The range takes in the present first column even when the text has become narrower. With
    // nothing left to scroll but column 12 at the left edge, it is 0 to 12, so the bar stays until
    // the user has scrolled back.
    horizontal_bar_.set_range(0, std::max(last_first, first_visible_column_));
    horizontal_bar_.set_position(first_visible_column_);
    const bool wanted = scroll_bar_.created() && horizontal_bar_.maximum() > 0;
    if (wanted && !horizontal_bar_.created())
        horizontal_bar_.create(owner_, horizontal_bar_area());
    else if (!wanted && horizontal_bar_.created())
        horizontal_bar_.destroy();
}

void multi_line::scroll_to_column(int first)
{
    // Only the left end is bounded here; the bar's handlers bound the right end themselves.
    first = std::max(first, 0);
    if (first == first_visible_column_)
        return;
    first_visible_column_ = first;
    invalidate_all();
    update_horizontal_bar();
    place_caret(editing_.caret.column);
}

void multi_line::keep_caret_column_visible()
{
    if (!scrolls_sideways())
        return;
    // After a move to a shorter line the column may still lie past its end, and place_caret
    // corrects that only later. With 80 columns visible from 0, a caret at column 80 scrolls the
    // pane to 1.
    const int column = std::clamp(editing_.caret.column, 0, line_length(editing_.caret.row));
    const int visible = visible_columns();
    if (column < first_visible_column_)
        scroll_to_column(column);
    else if (column >= first_visible_column_ + visible)
        scroll_to_column(column - visible + 1);
}

void multi_line::place_caret(int column)
{
    // The column wanted is not remembered: going from column 40 to a line of 10 characters and
    // back leaves the caret at 10.
    editing_.caret.column = std::clamp(column, 0, line_length(editing_.caret.row));
    caret_pixel_ = {column_x(editing_.caret.column), row_y(editing_.caret.row)};
    show_caret_if_visible();
}

void multi_line::show_caret_if_visible()
{
    if (!has_caret())
        return;
    owner_.set_caret_position(caret_pixel_.x, caret_pixel_.y);
    // A caret scrolled off the page is hidden rather than drawn over
    // whatever lies beyond the pane.
    const bool on_page = caret_pixel_.y >= rect_.top && caret_pixel_.y + caret_height <= rect_.bottom &&
                         caret_pixel_.x >= text_start() && caret_pixel_.x < rect_.right;
    if (on_page)
        owner_.show_caret();
    else
        owner_.hide_caret();
}

void multi_line::move_caret(int row, int column)
{
    // Asked before the anchor goes, since the highlight may cover many rows that need redrawing
    // without it.
    if (selection())
        invalidate_all();
    editing_.anchor.reset();
    const int old_row = editing_.caret.row;
    const int old_first = first_visible_row_;
    // An empty document gives row 0.
    editing_.caret.row = std::clamp(row, 0, std::max(doc_->line_count() - 1, 0));
    editing_.caret.column = column;
    caret_moved(old_row, old_first);
}

void multi_line::caret_moved(int old_row, int old_first)
{
    // Repainting just two rows works only if the page stood still, because row_y reckons from the
    // first visible row.
    if (first_visible_row_ != old_first) {
        invalidate_all();
    } else {
        invalidate_row(old_row);
        invalidate_row(editing_.caret.row);
    }
    keep_caret_column_visible();
    update_scroll_bar();
    place_caret(editing_.caret.column);
}

int multi_line::last_scroll_row() const
{
    // With 100 lines and visible_rows() at 9 this is 90, which puts rows 90 to 99 on the page, the
    // last one at the bottom.
    return std::max(doc_->line_count() - visible_rows() - 1, 0);
}

void multi_line::scroll_to(int first)
{
    // Moves the page and leaves the caret in its row, so the caret may end up off the page and
    // hidden.
    first = std::clamp(first, 0, last_scroll_row());
    if (first == first_visible_row_)
        return;
    first_visible_row_ = first;
    invalidate_all();
    place_caret(editing_.caret.column);
}

void multi_line::ensure_row_visible(int row)
{
    // Drops the selection, so a caller that wants one must set the anchor afterwards, as select
    // does.
    editing_.anchor.reset();
    const int count = doc_->line_count();
    if (count > 0)
        editing_.caret.row = std::clamp(row, 0, count - 1);
    const int visible = visible_rows();
    const int page = std::max(1, visible);
    int first = first_visible_row_;
    // Moves by whole pages until the row is on the page: with 9 visible rows and the first at 0,
    // row 25 moves it to 9 and then 18. The clamp then keeps the page from running past the end of
    // the text.
    if (!(first < row && row < first + visible - 1)) {
        while (row > first + page - 1)
            first += page;
        while (row < first)
            first -= page;
        first = std::clamp(first, 0, last_scroll_row());
    }
    first_visible_row_ = first;
    keep_caret_column_visible();
    update_scroll_bar();
    place_caret(editing_.caret.column);
    invalidate_all();
}

void multi_line::move_key(vkey key, bool ctrl)
{
    const int count = doc_->line_count();
    const int last = std::max(count - 1, 0);
    const int visible = visible_rows();
    const int page = std::max(1, visible);
    // References, so the cases below change the pane's state directly; key_down saves the old
    // values first to know what to redraw.
    int& row = editing_.caret.row;
    int& first = first_visible_row_;
    switch (key) {
    case vkey::page_up:
        first = std::max(0, first - (visible + 1));
        row = std::max(0, row - visible);
        break;
    case vkey::page_down:
        first = std::min(last_scroll_row(), first + visible - 1);
        row = std::max(0, std::min(last, row + visible));
        break;
    case vkey::end:
        if (ctrl) {
            row = last;
            first = last_scroll_row();
        }
        // Uses the row after the Ctrl move, so Ctrl+End goes to the end of the last line.
        editing_.caret.column = line_length(row);
        break;
    case vkey::home:
        if (ctrl)
            row = first = 0;
        editing_.caret.column = 0;
        break;
    // Left and Right stop at the ends of the line and don't pass to the next one.
    case vkey::left:
        if (editing_.caret.column > 0)
            --editing_.caret.column;
        break;
    case vkey::right:
        if (editing_.caret.column < line_length(row))
            ++editing_.caret.column;
        break;
    case vkey::up:
        // Ctrl+Up scrolls by one row and takes the caret along only when it would drop off the
        // bottom of the page.
        if (ctrl) {
            if (first >= 1)
                --first;
            row = std::min(row, first + page - 1);
        } else if (row > 0) {
            --row;
            first = std::min(first, row);
        }
        break;
    case vkey::down:
        // The mirror of Ctrl+Up: the caret moves only when the top of the page passes it.
        if (ctrl) {
            if (first < last_scroll_row())
                ++first;
            row = std::max(row, first);
        } else if (row < count - 1) {
            ++row;
            // Scrolls just enough: with a page of 9 from row 0, stepping to row 9 makes row 1 the
            // first.
            first = std::max(first, row - page + 1);
        }
        break;
    default:
        break;
    }
}

bool multi_line::key_down(vkey key, key_modifiers modifiers)
{
    // Counts as handled in a read-only pane too, where it does nothing.
    if (key == vkey::del) {
        if (editable_)
            edit(edit_history::action::other, [this] { editing_.delete_forward(); });
        return true;
    }
    if (!is_movement(key))
        return false;
    const bool had_selection = selection().has_value();
    // The first move with Shift fixes the anchor where the caret stands, so this must come before
    // move_key. Later ones keep that anchor and stretch the selection; a move without Shift ends
    // it.
    if (modifiers & shift_held) {
        if (!editing_.anchor)
            editing_.anchor = editing_.caret;
    } else {
        editing_.anchor.reset();
    }
    const int old_row = editing_.caret.row;
    const int old_first = first_visible_row_;
    move_key(key, modifiers & control_held);
    // Covers a selection that was dropped, changed or begun; caret_moved alone may redraw only two
    // rows.
    if (had_selection || selection())
        invalidate_all();
    caret_moved(old_row, old_first);
    return true;
}

bool multi_line::character(char32_t code, key_modifiers modifiers)
{
    using action = edit_history::action;
    if (const auto command = editor_command(code, modifiers)) {
        run_command(*command);
        return true;
    }
    switch (code) {
    case char_code::escape: return true;
    case char_code::backspace:
        if (editable_)
            edit(action::other, [this] { editing_.backspace(); });
        return true;
    case char_code::tab:
        // A tab is let in only where the document takes a space.
        if (editable_ && doc_->accepts_char(U' '))
            edit(action::other, [this] { editing_.insert_tab(); });
        return true;
    case char_code::enter:
        if (editable_)
            edit(action::other, [this] { editing_.split_line(); });
        return true;
    default:
        break;
    }
    // One byte per column: only printable ASCII goes into the text.
    if (code < 0x20 || code >= 0x7F)
        return false;
    // Marked as typing so that the history can join successive characters; the other edits here
    // stay steps of their own.
    if (editable_ && doc_->accepts_char(code))
        edit(action::typing, [this, code] { editing_.insert_char(static_cast<char>(code)); });
    return true;
}

// Runs `change` as one undo step and then brings the view up to date. The state before it is noted
// first, because it decides how much is redrawn: typing within a line repaints the caret's rows,
// while a changed line count shifts the rows below and needs the whole pane.
template <class Edit>
void multi_line::edit(edit_history::action kind, Edit&& change)
{
    const int old_row = editing_.caret.row;
    const int old_first = first_visible_row_;
    const int old_count = doc_->line_count();
    const bool had_selection = selection().has_value();
    editing_.begin_step(kind);
    change();
    editing_.end_step();
    const int page = std::max(1, visible_rows());
    // Scrolls no further than it takes to show the caret: with a page of 9 and the caret in row
    // 30, a first row of 10 becomes 22, and one of 25 stays.
    first_visible_row_ = std::clamp(first_visible_row_, editing_.caret.row - page + 1, editing_.caret.row);
    keep_caret_column_visible();
    if (had_selection || doc_->line_count() != old_count || first_visible_row_ != old_first) {
        invalidate_all();
        update_scroll_bar();
        place_caret(editing_.caret.column);
    } else {
        caret_moved(old_row, old_first);
    }
}

void multi_line::copy() const
{
    // Without a selection the caret line is copied, as a whole line.
    if (const auto text = editing_.copied_text())
        clipboard::set_text(*text);
}

void multi_line::cut()
{
    // Copied before the edit takes the text away; in a read-only pane Cut does no more than this.
    copy();
    if (editable_)
        edit(edit_history::action::other, [this] { editing_.cut_line(); });
}

void multi_line::paste()
{
    if (!editable_)
        return;
    // Read before the step opens, so a clipboard without text changes nothing.
    const std::optional<std::string> text = clipboard::text();
    if (text)
        edit(edit_history::action::other, [this, &text] { editing_.insert_text(*text); });
}

void multi_line::undo()
{
    if (editable_ && editing_.can_undo()) {
        editing_.undo();
        after_history_step();
    }
}

void multi_line::redo()
{
    if (editable_ && editing_.can_redo()) {
        editing_.redo();
        after_history_step();
    }
}

// Shows the caret where the undone or redone step left it.
void multi_line::after_history_step()
{
    ensure_row_visible(editing_.caret.row);
    // Told only when undo or redo arrives back at the saved text, and only if a callback is set.
    if (editing_.at_saved() && saved_text_restored_)
        saved_text_restored_();
}

void multi_line::select_all()
{
    // -1 for a document without lines, which has nothing to select.
    const int last = doc_->line_count() - 1;
    if (last < 0)
        return;
    select({0, 0}, {last, line_length(last)});
}

void multi_line::select(text_position from, text_position to)
{
    editing_.caret.row = std::clamp(to.row, 0, std::max(doc_->line_count() - 1, 0));
    editing_.caret.column = std::clamp(to.column, 0, line_length(editing_.caret.row));
    ensure_row_visible(editing_.caret.row);
    // Set last, because ensure_row_visible clears the anchor. `from` is stored as given, while
    // `to` is fitted to the text.
    editing_.anchor = from;
}

// True means the command belongs to the pane, even if it had nothing to do; false lets the caller
// try elsewhere.
bool multi_line::run_command(int id)
{
    namespace cmd = resource::command;
    switch (id) {
    case cmd::edit_undo: undo(); return true;
    case cmd::edit_redo: redo(); return true;
    case cmd::edit_cut: cut(); return true;
    case cmd::edit_copy: copy(); return true;
    case cmd::edit_paste: paste(); return true;
    case cmd::edit_delete:
        // Unlike the Delete key, the command does nothing without a selection.
        if (editable_ && selection())
            edit(edit_history::action::other, [this] { editing_.delete_selection(); });
        return true;
    case cmd::select_all: select_all(); return true;
    default: return false;
    }
}

// Mirrors the conditions under which run_command has an effect; a change to one needs the same in
// the other.
bool multi_line::command_applies(int id) const
{
    namespace cmd = resource::command;
    const bool has_text = doc_->line_count() > 0;
    switch (id) {
    case cmd::edit_undo: return editable_ && editing_.can_undo();
    case cmd::edit_redo: return editable_ && editing_.can_redo();
    // Without a selection, Cut and Copy take the caret line.
    case cmd::edit_cut: return editable_ && has_text;
    case cmd::edit_copy: return has_text;
    case cmd::edit_paste: return editable_ && clipboard::text().has_value();
    case cmd::edit_delete: return editable_ && selection().has_value();
    case cmd::select_all: return has_text;
    default: return false;
    }
}

bool multi_line::vertical_scroll(scroll_request request, int position, scroll_bar* bar)
{
    if (bar != &scroll_bar_)
        return false;
    switch (request) {
    // The bar stands for the caret's row, as update_scroll_bar sets it, so its arrows and pages
    // act as the keys do and move the caret.
    case scroll_request::line_up: return key_down(vkey::up, no_modifiers);
    case scroll_request::line_down: return key_down(vkey::down, no_modifiers);
    case scroll_request::page_up: return key_down(vkey::page_up, no_modifiers);
    case scroll_request::page_down: return key_down(vkey::page_down, no_modifiers);
    case scroll_request::thumb_position: ensure_row_visible(position); return true;
    case scroll_request::top: return key_down(vkey::home, control_held);
    case scroll_request::bottom: return key_down(vkey::end, control_held);
    // Dragging is taken without effect; the pane moves once the thumb is let go.
    case scroll_request::thumb_track:
    case scroll_request::end_scroll: return true;
    }
    return false;
}

bool multi_line::horizontal_scroll(scroll_request request, int position, scroll_bar* bar)
{
    if (bar != &horizontal_bar_)
        return false;
    const int page = visible_columns();
    switch (request) {
    // Up and down mean left and right here. Unlike the vertical bar, this one moves the view and
    // leaves the caret's column alone.
    case scroll_request::line_up: scroll_to_column(first_visible_column_ - 1); break;
    case scroll_request::line_down: scroll_to_column(std::min(first_visible_column_ + 1, bar->maximum())); break;
    case scroll_request::page_up: scroll_to_column(first_visible_column_ - page); break;
    case scroll_request::page_down: scroll_to_column(std::min(first_visible_column_ + page, bar->maximum())); break;
    case scroll_request::thumb_track:
    case scroll_request::thumb_position: scroll_to_column(position); break;
    case scroll_request::top: scroll_to_column(0); break;
    case scroll_request::bottom: scroll_to_column(bar->maximum()); break;
    case scroll_request::end_scroll: break;
    }
    return true;
}

bool multi_line::mouse_wheel(int delta, int x, int y)
{
    if (!rect_.contains({x, y}))
        return false;
    constexpr int rows_per_notch = 3;
    // A wheel notch is 120, positive away from the user, so a delta of 240 scrolls 6 rows up.
    scroll_to(first_visible_row_ - delta * rows_per_notch / 120);
    return true;
}

bool multi_line::set_focus(message_target*)
{
    // Set before has_caret() is asked, which depends on it.
    focused_ = true;
    if (has_caret()) {
        owner_.create_caret(caret_width, caret_height);
        place_caret(editing_.caret.column);
    }
    return true;
}

bool multi_line::kill_focus(message_target*)
{
    // The reverse order of set_focus: once focused_ is false, has_caret() would no longer report
    // the caret to destroy.
    if (has_caret())
        owner_.destroy_caret();
    focused_ = false;
    return true;
}

bool multi_line::size(int, int)
{
    return false;  // the owner hands the pane its rectangle through set_rect
}

bool multi_line::left_button_down(int x, int y)
{
    if (!rect_.contains({x, y}))
        return false;
    // Undoes the reckoning of row_y: with rows of 16 pixels and row 5 at the top, a click 40
    // pixels below the start of the rows hits row 7.
    const int row = first_visible_row_ + (y - rect_.top - top_margin - 1) / row_height_;
    // -1 marks a click left of the text, which is taken but doesn't move the caret.
    const int column = x < text_start() ? -1 : first_visible_column_ + (x - text_start()) / char_width_;
    if (row >= 0 && row < doc_->line_count() && column >= 0) {
        if (selection())
            invalidate_all();
        editing_.anchor.reset();
        // A column past the end of the line is brought back to it by place_caret.
        move_caret(row, column);
    }
    return true;
}
