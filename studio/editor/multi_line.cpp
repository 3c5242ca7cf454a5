#include "editor/multi_line.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "editor/editor_keys.h"
#include "toolkit/clipboard.h"
#include "toolkit/window.h"

#include <algorithm>

namespace {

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

// The pieces of pasted text, one per line, keeping only what the document
// lets the user type; a tab counts as a space.
std::vector<std::string> pasted_lines(const std::string& text, const multi_line_document& doc)
{
    std::vector<std::string> lines(1);
    for (char raw : text) {
        if (raw == '\n') {
            lines.emplace_back();
            continue;
        }
        const char c = raw == '\t' ? ' ' : raw;
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code < 0x7F && doc.accepts_char(code))
            lines.back() += c;
    }
    return lines;
}

}  // namespace


multi_line::multi_line(window& owner, std::shared_ptr<multi_line_document> doc, const font& text_font, bool editable)
    : owner_(owner),
      doc_(std::move(doc)),
      editable_(editable),
      row_height_(text_font.metrics().height + text_font.metrics().external_leading + 2),
      char_width_(std::max(1, text_font.metrics().average_char_width)),
      text_changes_(doc_->on_change([this] { lengths_known_ = lengths_known_ && own_edit_; }))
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
    if (hidden && has_caret())
        owner_.destroy_caret();
    caret_hidden_ = hidden;
    if (!hidden && has_caret()) {
        owner_.create_caret(caret_width, caret_height);
        place_caret(caret_column_);
    }
}

int multi_line::visible_rows() const
{
    return (rect_.bottom - rect_.top - top_margin + 1) / row_height_ - 1;
}

std::optional<std::pair<text_position, text_position>> multi_line::selection() const
{
    const text_position caret = caret_position();
    if (!anchor_ || *anchor_ == caret)
        return std::nullopt;
    return std::minmax(*anchor_, caret);
}

int multi_line::visible_columns() const
{
    return std::max(1, (rect_.right - scroll_bar_width - text_start()) / char_width_);
}

int multi_line::column_x(int column) const
{
    return text_start() + (column - first_visible_column_) * char_width_;
}

int multi_line::line_length(int row) const
{
    return static_cast<int>(doc_->get_line(row).text.size());
}

int multi_line::row_y(int row) const
{
    return rect_.top + top_margin + 1 + (row - first_visible_row_) * row_height_;
}

void multi_line::invalidate_row(int row)
{
    const int y = row_y(row);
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
    place_caret(caret_column_);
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
    scroll_bar_.set_position(caret_row_);
    update_horizontal_bar();
}

rect multi_line::horizontal_bar_area() const
{
    return {rect_.left, rect_.bottom - scroll_bar_width, rect_.right - scroll_bar_width, rect_.bottom};
}

int multi_line::widest_line()
{
    if (!lengths_known_) {
        lengths_.clear();
        for (int row = 0; row < doc_->line_count(); ++row)
            lengths_.add(line_length(row));
        lengths_known_ = true;
    }
    return lengths_.widest();
}

void multi_line::set_row(int row, const std::string& text)
{
    const bool exists = row >= 0 && row < doc_->line_count();
    const int before = line_length(row);
    own_edit_ = true;
    history_.set_line(*doc_, row, text);
    own_edit_ = false;
    if (exists) {
        lengths_.remove(before);
        lengths_.add(line_length(row));
    }
}

void multi_line::insert_row(int row, const std::string& text)
{
    const int count = doc_->line_count();
    own_edit_ = true;
    history_.insert_line(*doc_, row, text);
    own_edit_ = false;
    if (doc_->line_count() > count)
        lengths_.add(line_length(row));
}

void multi_line::remove_row(int row)
{
    const int count = doc_->line_count();
    const int before = line_length(row);
    own_edit_ = true;
    history_.remove_line(*doc_, row);
    own_edit_ = false;
    if (doc_->line_count() < count)
        lengths_.remove(before);
}

// The bar lies over the bottom of the pane, in the space below the last
// whole row.
void multi_line::update_horizontal_bar()
{
    if (!scrolls_sideways())
        return;
    // One column more than the widest line, for the caret after its end.
    const int last_first = std::max(widest_line() + 1 - visible_columns(), 0);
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
    first = std::max(first, 0);
    if (first == first_visible_column_)
        return;
    first_visible_column_ = first;
    invalidate_all();
    update_horizontal_bar();
    place_caret(caret_column_);
}

void multi_line::keep_caret_column_visible()
{
    if (!scrolls_sideways())
        return;
    const int column = std::clamp(caret_column_, 0, line_length(caret_row_));
    const int visible = visible_columns();
    if (column < first_visible_column_)
        scroll_to_column(column);
    else if (column >= first_visible_column_ + visible)
        scroll_to_column(column - visible + 1);
}

void multi_line::place_caret(int column)
{
    caret_column_ = std::clamp(column, 0, line_length(caret_row_));
    caret_pixel_ = {column_x(caret_column_), row_y(caret_row_)};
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
    if (selection())
        invalidate_all();
    anchor_.reset();
    const int old_row = caret_row_;
    const int old_first = first_visible_row_;
    caret_row_ = std::clamp(row, 0, std::max(doc_->line_count() - 1, 0));
    caret_column_ = column;
    caret_moved(old_row, old_first);
}

void multi_line::caret_moved(int old_row, int old_first)
{
    if (first_visible_row_ != old_first) {
        invalidate_all();
    } else {
        invalidate_row(old_row);
        invalidate_row(caret_row_);
    }
    keep_caret_column_visible();
    update_scroll_bar();
    place_caret(caret_column_);
}

int multi_line::last_scroll_row() const
{
    return std::max(doc_->line_count() - visible_rows() - 1, 0);
}

void multi_line::scroll_to(int first)
{
    first = std::clamp(first, 0, last_scroll_row());
    if (first == first_visible_row_)
        return;
    first_visible_row_ = first;
    invalidate_all();
    place_caret(caret_column_);
}

void multi_line::ensure_row_visible(int row)
{
    anchor_.reset();
    const int count = doc_->line_count();
    if (count > 0)
        caret_row_ = std::clamp(row, 0, count - 1);
    const int visible = visible_rows();
    const int page = std::max(1, visible);
    int first = first_visible_row_;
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
    place_caret(caret_column_);
    invalidate_all();
}

void multi_line::move_key(vkey key, bool ctrl)
{
    const int count = doc_->line_count();
    const int last = std::max(count - 1, 0);
    const int visible = visible_rows();
    const int page = std::max(1, visible);
    int& row = caret_row_;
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
        caret_column_ = line_length(row);
        break;
    case vkey::home:
        if (ctrl)
            row = first = 0;
        caret_column_ = 0;
        break;
    case vkey::left:
        if (caret_column_ > 0)
            --caret_column_;
        break;
    case vkey::right:
        if (caret_column_ < line_length(row))
            ++caret_column_;
        break;
    case vkey::up:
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
        if (ctrl) {
            if (first < last_scroll_row())
                ++first;
            row = std::max(row, first);
        } else if (row < count - 1) {
            ++row;
            first = std::max(first, row - page + 1);
        }
        break;
    default:
        break;
    }
}

bool multi_line::key_down(vkey key, key_modifiers modifiers)
{
    if (key == vkey::del) {
        if (editable_)
            edit(edit_history::action::other, [this] { delete_forward(); });
        return true;
    }
    if (!is_movement(key))
        return false;
    const bool had_selection = selection().has_value();
    if (modifiers & shift_held) {
        if (!anchor_)
            anchor_ = caret_position();
    } else {
        anchor_.reset();
    }
    const int old_row = caret_row_;
    const int old_first = first_visible_row_;
    move_key(key, modifiers & control_held);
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
            edit(action::other, [this] { backspace(); });
        return true;
    case char_code::tab:
        if (editable_ && doc_->accepts_char(U' '))
            edit(action::other, [this] { insert_tab(); });
        return true;
    case char_code::enter:
        if (editable_)
            edit(action::other, [this] { split_line(); });
        return true;
    default:
        break;
    }
    // One byte per column: only printable ASCII goes into the text.
    if (code < 0x20 || code >= 0x7F)
        return false;
    if (editable_ && doc_->accepts_char(code))
        edit(action::typing, [this, code] { insert_char(static_cast<char>(code)); });
    return true;
}

template <class Edit>
void multi_line::edit(edit_history::action kind, Edit&& change)
{
    const int old_row = caret_row_;
    const int old_first = first_visible_row_;
    const int old_count = doc_->line_count();
    const bool had_selection = selection().has_value();
    history_.begin_step(kind, caret_position());
    if (doc_->line_count() == 0)
        insert_row(0, "");
    change();
    anchor_.reset();
    history_.end_step(caret_position());
    const int page = std::max(1, visible_rows());
    first_visible_row_ = std::clamp(first_visible_row_, caret_row_ - page + 1, caret_row_);
    keep_caret_column_visible();
    if (had_selection || doc_->line_count() != old_count || first_visible_row_ != old_first) {
        invalidate_all();
        update_scroll_bar();
        place_caret(caret_column_);
    } else {
        caret_moved(old_row, old_first);
    }
}

bool multi_line::delete_selection()
{
    const auto range = selection();
    if (!range)
        return false;
    const auto [from, to] = *range;
    const std::string head = doc_->get_line(from.row).text.substr(0, static_cast<std::size_t>(from.column));
    const std::string tail = doc_->get_line(to.row).text.substr(static_cast<std::size_t>(to.column));
    set_row(from.row, head + tail);
    for (int row = from.row; row < to.row; ++row)
        remove_row(from.row + 1);
    caret_row_ = from.row;
    caret_column_ = from.column;
    anchor_.reset();
    return true;
}

void multi_line::delete_forward()
{
    if (delete_selection())
        return;
    std::string text = doc_->get_line(caret_row_).text;
    const auto column = static_cast<std::size_t>(caret_column_);
    if (column < text.size()) {
        text.erase(column, 1);
        set_row(caret_row_, text);
    } else if (caret_row_ < doc_->line_count() - 1) {
        set_row(caret_row_, text + doc_->get_line(caret_row_ + 1).text);
        remove_row(caret_row_ + 1);
    }
}

void multi_line::backspace()
{
    if (delete_selection())
        return;
    if (caret_column_ > 0) {
        --caret_column_;
        std::string text = doc_->get_line(caret_row_).text;
        text.erase(static_cast<std::size_t>(caret_column_), 1);
        set_row(caret_row_, text);
    } else if (caret_row_ > 0) {
        const std::string previous = doc_->get_line(caret_row_ - 1).text;
        set_row(caret_row_ - 1, previous + doc_->get_line(caret_row_).text);
        remove_row(caret_row_);
        --caret_row_;
        caret_column_ = static_cast<int>(previous.size());
    }
    // At the very start of the text there is nothing before the caret to
    // delete.
}

void multi_line::insert_tab()
{
    delete_selection();
    const int spaces = 4 - caret_column_ % 4;
    std::string text = doc_->get_line(caret_row_).text;
    text.insert(static_cast<std::size_t>(caret_column_), static_cast<std::size_t>(spaces), ' ');
    set_row(caret_row_, text);
    caret_column_ += spaces;
}

void multi_line::split_line()
{
    delete_selection();
    // The caret column never lies past the end of its line.
    const std::string text = doc_->get_line(caret_row_).text;
    const auto column = static_cast<std::size_t>(caret_column_);
    set_row(caret_row_, text.substr(0, column));
    insert_row(caret_row_ + 1, text.substr(column));
    ++caret_row_;
    caret_column_ = 0;
}

void multi_line::insert_char(char c)
{
    delete_selection();
    std::string text = doc_->get_line(caret_row_).text;
    text.insert(static_cast<std::size_t>(caret_column_), 1, c);
    set_row(caret_row_, text);
    ++caret_column_;
}

void multi_line::insert_text(const std::string& pasted)
{
    const std::vector<std::string> pieces = pasted_lines(pasted, *doc_);
    const std::string text = doc_->get_line(caret_row_).text;
    const auto column = static_cast<std::size_t>(caret_column_);
    const std::string head = text.substr(0, column);
    const std::string tail = text.substr(column);
    const int extra = static_cast<int>(pieces.size()) - 1;
    if (extra == 0) {
        set_row(caret_row_, head + pieces.front() + tail);
        caret_column_ += static_cast<int>(pieces.front().size());
        return;
    }
    set_row(caret_row_, head + pieces.front());
    for (int i = 1; i < extra; ++i)
        insert_row(caret_row_ + i, pieces[static_cast<std::size_t>(i)]);
    insert_row(caret_row_ + extra, pieces.back() + tail);
    caret_row_ += extra;
    caret_column_ = static_cast<int>(pieces.back().size());
}

std::string multi_line::selected_text() const
{
    const auto range = selection();
    if (!range)
        return {};
    const auto [from, to] = *range;
    std::string text;
    for (int row = from.row; row <= to.row; ++row) {
        const std::string line = doc_->get_line(row).text;
        const std::size_t start = row == from.row ? static_cast<std::size_t>(from.column) : 0;
        const std::size_t end = row == to.row ? static_cast<std::size_t>(to.column) : line.size();
        text += line.substr(start, end - start);
        if (row != to.row)
            text += '\n';
    }
    return text;
}

void multi_line::copy() const
{
    // Without a selection the caret line is copied, as a whole line.
    if (selection())
        clipboard::set_text(selected_text());
    else if (const line_text line = doc_->get_line(caret_row_); line.found)
        clipboard::set_text(line.text + "\n");
}

void multi_line::cut()
{
    copy();
    if (!editable_)
        return;
    edit(edit_history::action::other, [this] {
        if (delete_selection())
            return;
        if (doc_->line_count() > 1) {
            remove_row(caret_row_);
            caret_row_ = std::min(caret_row_, doc_->line_count() - 1);
        } else {
            set_row(caret_row_, "");
        }
        caret_column_ = 0;
    });
}

void multi_line::paste()
{
    if (!editable_)
        return;
    const std::optional<std::string> text = clipboard::text();
    if (!text)
        return;
    edit(edit_history::action::other, [this, &text] {
        delete_selection();
        insert_text(*text);
    });
}

void multi_line::undo()
{
    if (editable_ && history_.can_undo())
        after_history_step(history_.undo(*doc_));
}

void multi_line::redo()
{
    if (editable_ && history_.can_redo())
        after_history_step(history_.redo(*doc_));
}

// Puts the caret where the undone or redone step left it.
void multi_line::after_history_step(text_position caret)
{
    anchor_.reset();
    caret_row_ = std::clamp(caret.row, 0, std::max(doc_->line_count() - 1, 0));
    caret_column_ = std::clamp(caret.column, 0, line_length(caret_row_));
    ensure_row_visible(caret_row_);
    if (history_.at_saved() && saved_text_restored_)
        saved_text_restored_();
}

void multi_line::select_all()
{
    const int last = doc_->line_count() - 1;
    if (last < 0)
        return;
    select({0, 0}, {last, line_length(last)});
}

void multi_line::select(text_position from, text_position to)
{
    caret_row_ = std::clamp(to.row, 0, std::max(doc_->line_count() - 1, 0));
    caret_column_ = std::clamp(to.column, 0, line_length(caret_row_));
    ensure_row_visible(caret_row_);
    anchor_ = from;
}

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
        if (editable_ && selection())
            edit(edit_history::action::other, [this] { delete_selection(); });
        return true;
    case cmd::select_all: select_all(); return true;
    default: return false;
    }
}

bool multi_line::command_applies(int id) const
{
    namespace cmd = resource::command;
    const bool has_text = doc_->line_count() > 0;
    switch (id) {
    case cmd::edit_undo: return editable_ && history_.can_undo();
    case cmd::edit_redo: return editable_ && history_.can_redo();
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
    case scroll_request::line_up: return key_down(vkey::up, no_modifiers);
    case scroll_request::line_down: return key_down(vkey::down, no_modifiers);
    case scroll_request::page_up: return key_down(vkey::page_up, no_modifiers);
    case scroll_request::page_down: return key_down(vkey::page_down, no_modifiers);
    case scroll_request::thumb_position: ensure_row_visible(position); return true;
    case scroll_request::top: return key_down(vkey::home, control_held);
    case scroll_request::bottom: return key_down(vkey::end, control_held);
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
    scroll_to(first_visible_row_ - delta * rows_per_notch / 120);
    return true;
}

bool multi_line::set_focus(message_target*)
{
    focused_ = true;
    if (has_caret()) {
        owner_.create_caret(caret_width, caret_height);
        place_caret(caret_column_);
    }
    return true;
}

bool multi_line::kill_focus(message_target*)
{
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
    const int row = first_visible_row_ + (y - rect_.top - top_margin - 1) / row_height_;
    const int column = x < text_start() ? -1 : first_visible_column_ + (x - text_start()) / char_width_;
    if (row >= 0 && row < doc_->line_count() && column >= 0) {
        if (selection())
            invalidate_all();
        anchor_.reset();
        move_caret(row, column);
    }
    return true;
}
