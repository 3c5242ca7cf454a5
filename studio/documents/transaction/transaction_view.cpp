/*
 * Shows a transaction as a scrolled column of edit controls, one a grid row, with group and label
 * boxes painted left of them. Each control prints from and commits to the editor through its row
 * number, so a change in the number of rows needs rebuild(). Typed text stays in its control until
 * commit_cell() passes it on, and shown keeps the text that stands for the stored value.
 * prepare_dc() must set the row height before layout and painting do anything. Focus is kept as
 * focused_ for the view and current_ for the cell.
 */
#include "documents/transaction/transaction_view.h"

#include "resources/resource_ids.h"
#include "resources/drawing_resources.h"
#include "editor/editor_keys.h"
#include "shell/view_host.h"
#include "toolkit/device_context.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

#include <algorithm>

namespace {

constexpr int top_margin = 5;
constexpr int text_margin = 5;

// The Edit menu's entries that fit a grid of cells.
constexpr int edit_commands[] = {resource::command::edit_copy, resource::command::edit_paste,
                                 resource::command::select_all};


}  // namespace

transaction_view::transaction_view(view_host& host, std::wstring name, CMutableTransaction tx)
    : view(host, std::move(name), L"txn"), editor_(std::move(tx))
{
}

void transaction_view::replace_document(txn_file doc)
{
    editor_.replace_document(std::move(doc));
    loaded();
}

// ---- grid ------------------------------------------------------------------

void transaction_view::add_cell(int row)
{
    // The callbacks keep the row number, not the place, so they are right only until an input or
    // output comes or goes; accept_char keeps a reference to the binding, which must outlive the
    // cell.
    const cell_binding& binding = editor_.binding(row);
    auto c = std::make_unique<edit_ctrl>(host().owner());
    c->set_editable(binding.editable);
    c->set_max_length(binding.max_length);
    c->display_text = [this, row] { return editor_.cell_text(row); };
    if (binding.accepts != nullptr)
        c->accept_char = [&binding](char32_t ch, const std::string&, int) { return binding.accepts(ch); };
    c->commit_text = [this, row](const std::string& text) { return editor_.commit_cell(row, text); };
    cells_.push_back({std::move(c), {}});
}

void transaction_view::rebuild()
{
    // The cells are destroyed below, so the one with the focus gives it up first.
    if (current_ && focused_)
        cell(*current_).kill_focus(nullptr);
    cells_.clear();
    cells_.reserve(static_cast<std::size_t>(grid().row_count()));
    for (int row = 0; row < grid().row_count(); ++row)
        add_cell(row);

    const font& f = host().resources().font_named("Dflt");
    for (grid_cell& c : cells_) {
        c.ctrl->measure(f);
        // This text is the mark commit_cell() compares with to tell whether the user changed the
        // cell.
        c.shown = c.ctrl->display_text();
        c.ctrl->set_text(c.shown);
    }
    for (const auto& [key, path] : editor_.links().links())
        show_linked(key, true);
    place_cells();
    // Fewer rows may remain: with 1 output, deleting one of 2 inputs takes 15 rows to 10, and a
    // current row 14 becomes 9.
    if (current_)
        current_ = std::min(*current_, cell_count() - 1);
    if (current_ && focused_)
        cell(*current_).set_focus(nullptr);
    refresh_caret();
    show_rules();
}

int transaction_view::grid_top() const
{
    // Scrolling moves the whole grid up: a view at 100 scrolled by 40 has its first row at 65.
    return rectangle().top + top_margin - scroll_;
}

void transaction_view::place_cells()
{
    const int top = grid_top();
    for (int k = 0; k < cell_count(); ++k)
        cell(k).set_rect({x2_, top + k * row_height_, x3_, top + (k + 1) * row_height_});
}

void transaction_view::show_linked(const link_key& key, bool linked)
{
    const auto index = grid().script_row(key);
    if (!index)
        return;
    edit_ctrl& c = cell(*index);
    // A cell changes its caret only while it has the focus.
    const bool has_caret = focused_ && current_ == index;
    if (has_caret)
        c.kill_focus(nullptr);
    c.set_editable(!linked);
    c.set_background_colour(linked ? linked_colour : system_colour_value(system_colour::button_face));
    if (has_caret)
        c.set_focus(nullptr);
}

void transaction_view::refresh_txid()
{
    // There are no cells before the first prepare_dc(). The front one is row 0, the id, which can
    // change with a commit to another cell.
    if (cells_.empty())
        return;
    grid_cell& id = cells_.front();
    id.shown = id.ctrl->display_text();
    id.ctrl->set_text(id.shown);
    show_rules();
}

void transaction_view::show_rules()
{
    const std::optional<std::string> broken = editor_.broken_rule();
    host().set_status_text(broken ? L"transaction: " + to_wide(*broken) : L"");
}

// ---- commits ---------------------------------------------------------------

outcome transaction_view::commit_cell(int index)
{
    grid_cell& c = cells_[static_cast<std::size_t>(index)];
    // A cell showing what it showed holds exactly that value. Reading it back
    // could change it: a script's printed form does not always give the same
    // bytes again, and an unfilled value (-1) prints as text that does not
    // read back at all.
    if (c.ctrl->text() == c.shown)
        return outcome::success();
    // On failure shown keeps the old text, so the cell still counts as changed and the next commit
    // tries it again.
    auto result = c.ctrl->commit_text(c.ctrl->text());
    if (result.ok) {
        c.shown = c.ctrl->text();
        set_may_have_changes(true);
    }
    return result;
}

outcome transaction_view::update_data()
{
    // Cells above a failing one stay committed, which is why the id is refreshed on both ways out.
    for (int k = 0; k < cell_count(); ++k) {
        auto result = commit_cell(k);
        if (!result.ok) {
            // The cell that says what is wrong is where the user goes on.
            set_current(k);
            scroll_into_view(k);
            refresh_txid();
            return result;
        }
    }
    refresh_txid();
    return outcome::success();
}

view::validation transaction_view::validate()
{
    if (const auto committed = update_data(); !committed.ok)
        return {L"", to_wide(committed.message), false};
    if (const outcome check = editor_.check_before_save(); !check.ok)
        return {L"", to_wide(check.message), false};
    return {};
}

bool transaction_view::commit_before_rebuild()
{
    // rebuild() refills the cells from the transaction, so typed text must be committed first or
    // it is lost.
    const auto committed = update_data();
    if (!committed.ok)
        show_message(committed.message);
    return committed.ok;
}

void transaction_view::after_change()
{
    set_may_have_changes(true);
    rebuild();
    invalidate();
}

// ---- view ------------------------------------------------------------------

// The host lays the view out as it makes it the active one. Each time: the
// view it replaces greys the Edit menu on leaving.
void transaction_view::activate()
{
    // set_rect() calls this at every layout; the flag keeps the view from being added twice.
    if (!pane_registered_) {
        host().add_focus_pane(*this);
        pane_registered_ = true;
    }
    for (const int id : edit_commands)
        host().main_menu().enable(id, true);
}

void transaction_view::deactivate()
{
    if (current_ && focused_)
        cell(*current_).kill_focus(nullptr);
    // Cleared so that a later kill_focus() does not take the focus from the cell a second time.
    focused_ = false;
    if (pane_registered_) {
        host().remove_focus_pane(*this);
        pane_registered_ = false;
    }
    for (const int id : edit_commands)
        host().main_menu().enable(id, false);
    host().set_status_text(L"");
}

void transaction_view::prepare_dc(device_context&)
{
    const text_metrics& m = host().resources().font_named("Dflt").metrics();
    // A row height of 0 stands for not yet laid out; other methods test for it.
    row_height_ = m.height + m.external_leading + 2 * text_margin;
    char_width_ = m.average_char_width;
    const rect r = rectangle();
    // Groups stand between x0_ and x1_, labels up to x2_ and cells up to x3_: from a left edge of
    // 0 with 8-pixel characters, 20, 86, 232 and 754.
    x0_ = r.left + 20;
    x1_ = x0_ + 7 * char_width_ + 10;
    x2_ = x1_ + 17 * char_width_ + 10;
    x3_ = x2_ + 64 * char_width_ + 10;
    rebuild();
}

void transaction_view::loaded()
{
    scroll_ = 0;
    current_.reset();
    // Before the first prepare_dc() there is no row height to lay out with; that call rebuilds by
    // itself.
    if (row_height_ > 0)
        rebuild();
}

void transaction_view::set_rect(const rect& r)
{
    // Read before the base class takes the new rectangle; the columns move by the difference,
    // while rows follow through grid_top().
    const rect before = rectangle();
    view::set_rect(r);
    activate();
    if (row_height_ == 0)
        return;
    const int dx = r.left - before.left;
    x0_ += dx;
    x1_ += dx;
    x2_ += dx;
    x3_ += dx;
    scroll_ = std::clamp(scroll_, 0, max_scroll());
    place_cells();
    refresh_caret();
}

bool transaction_view::paint(device_context& dc)
{
    const rect area = rectangle();
    dc.fill_rect(area, brush{rgb(255, 255, 255)});
    if (row_height_ == 0 || cells_.empty())
        return true;
    dc.set_clip(area);
    dc.select_font(host().resources().font_named("Dflt"));
    dc.select_pen(pen{rgb(0, 0, 0)});
    dc.set_text_colour(rgb(0, 0, 0));
    dc.set_background_transparent(true);

    // Only the rows on screen are drawn.
    const int top = grid_top();
    // With rows of 20, a view from 0 to 100 and a scroll of 50, top is -45 and rows 2 to 7 are
    // drawn, the outer two cut by the edges.
    const int first = std::max(0, (area.top - top) / row_height_);
    const int last = std::min(cell_count() - 1, (area.bottom - 1 - top) / row_height_);
    const auto row_y = [&](int k) { return top + k * row_height_; };
    const auto box = [&](int left, int right, int k, int rows, const char* label, int label_row) {
        dc.rectangle({left, row_y(k), right, row_y(k + rows)}, brush{rgb(255, 255, 255)});
        dc.text_out(left + text_margin, row_y(k + label_row) + text_margin, std::string_view(label));
    };
    for (int k = first; k <= last; ++k) {
        const transaction_grid::place p = grid().place_of(k);
        // An input's or output's cells share a group box left of their labels.
        if (const auto group = transaction_grid::group_of(p.part)) {
            // A group's box is drawn once, from its first row. When that row is scrolled off, the
            // first visible row draws it: from field 4 the box starts four rows higher and the
            // clip cuts it.
            if (p.field == 0 || k == first)
                box(x0_, x1_, k - p.field, group->rows, group->text, group->text_row);
            box(x1_, x2_, k, 1, transaction_grid::label(p), 0);
        } else {
            box(x0_, x2_, k, 1, transaction_grid::label(p), 0);
        }
    }
    for (int k = first; k <= last; ++k)
        cell(k).paint(dc);
    dc.remove_clip();
    return true;
}

std::optional<int> transaction_view::cell_at(point p) const
{
    if (p.x < x2_ || p.x >= x3_)
        return std::nullopt;
    return row_at(p);
}

// The grid row at a point anywhere across the grid's columns.
std::optional<int> transaction_view::row_at(point p) const
{
    // The test against grid_top() is needed because division rounds toward zero: a point 3 above
    // the grid would give row 0.
    if (row_height_ == 0 || !rectangle().contains(p) || p.x < x0_ || p.x >= x3_ || p.y < grid_top())
        return std::nullopt;
    const int k = (p.y - grid_top()) / row_height_;
    if (k >= cell_count())
        return std::nullopt;
    return k;
}

// ---- focus and scrolling ---------------------------------------------------

bool transaction_view::set_focus(message_target*)
{
    focused_ = true;
    if (current_)
        cell(*current_).set_focus(nullptr);
    refresh_caret();
    return true;
}

bool transaction_view::kill_focus(message_target* next)
{
    if (current_ && focused_)
        cell(*current_).kill_focus(next);
    focused_ = false;
    return true;
}

void transaction_view::set_current(std::optional<int> index)
{
    if (index == current_)
        return;
    if (current_ && focused_)
        cell(*current_).kill_focus(index ? &cell(*index) : nullptr);
    const auto previous = current_;
    current_ = index;
    if (current_ && focused_)
        cell(*current_).set_focus(previous ? &cell(*previous) : nullptr);
}

// To the next (or previous) editable cell, wrapping at the ends.
void transaction_view::move_current(int step)
{
    const int n = cell_count();
    if (n == 0)
        return;
    // Without a current cell the first step lands on row 0 going forward and on the last row going
    // back.
    int k = current_.value_or(step > 0 ? -1 : n);
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the sum from going negative: from row 0 of 15, a step of -1 gives 14.
        k = (k + step + n) % n;
        if (cell(k).editable()) {
            set_current(k);
            scroll_into_view(k);
            return;
        }
    }
}

int transaction_view::max_scroll() const
{
    // 15 rows of 20 make 310 with both margins; a view 200 high scrolls by up to 110, and a grid
    // that fits by 0.
    const int height = top_margin + cell_count() * row_height_ + top_margin;
    return std::max(0, height - rectangle().height());
}

void transaction_view::scroll_to(int offset)
{
    offset = std::clamp(offset, 0, max_scroll());
    if (offset == scroll_)
        return;
    scroll_ = offset;
    // The controls hold their own rectangles, so they have to move before the caret is placed.
    place_cells();
    refresh_caret();
    view::invalidate();
}

void transaction_view::scroll_into_view(int index)
{
    const int top = top_margin + index * row_height_;
    const int bottom = top + row_height_;
    // Scrolls no further than needed. Row 10 of height 20 ends at 225, so a view 100 high goes
    // from 0 to 125; row 0 goes back to 0, margin included.
    if (top - top_margin < scroll_)
        scroll_to(top - top_margin);
    else if (bottom > scroll_ + rectangle().height())
        scroll_to(bottom - rectangle().height());
}

// The caret shows only while its cell is on screen.
void transaction_view::refresh_caret()
{
    if (!focused_ || !current_)
        return;
    edit_ctrl& c = cell(*current_);
    const rect r = c.rectangle();
    if (!c.editable())
        return;
    // A cell cut by the top or bottom edge counts as off screen.
    if (r.top >= rectangle().top && r.bottom <= rectangle().bottom)
        c.set_focus(nullptr);
    else
        host().owner().hide_caret();
}

bool transaction_view::mouse_wheel(int delta, int, int)
{
    // Three rows a notch, as text panes scroll.
    scroll_to(scroll_ - delta * 3 * row_height_ / 120);
    return true;
}

// ---- input -----------------------------------------------------------------

bool transaction_view::left_button_down(int x, int y)
{
    const auto hit = cell_at({x, y});
    if (!hit)
        return false;
    // Set first, so that set_current() hands the focus to the cell.
    focused_ = true;
    set_current(hit);
    return cell(*hit).left_button_down(x, y);
}

bool transaction_view::context_menu(int x, int y)
{
    const point at{x, y};
    if (!rectangle().contains(at))
        return false;
    show_context_menu(at, row_at(at));
    return true;
}

// Shift+F10 and the Menu key open the menu at the current cell, once it is
// on screen.
point transaction_view::context_menu_point() const
{
    if (!current_)
        return view::context_menu_point();
    const rect r = cells_[static_cast<std::size_t>(*current_)].ctrl->rectangle();
    if (!rectangle().contains({r.left, r.top}))
        return view::context_menu_point();
    return {r.left + text_margin, r.top + text_margin};
}

bool transaction_view::key_down(vkey key, key_modifiers modifiers)
{
    switch (key) {
    case vkey::tab:
        move_current(modifiers & shift_held ? -1 : 1);
        return true;
    case vkey::up:
        move_current(-1);
        return true;
    case vkey::down:
        move_current(1);
        return true;
    case vkey::page_up:
    case vkey::page_down: {
        // One row stays in view across a page: 180 for a view of 200 and rows of 20. A view lower
        // than two rows still moves by one.
        const int page = std::max(row_height_, rectangle().height() - row_height_);
        scroll_to(scroll_ + (key == vkey::page_up ? -page : page));
        return true;
    }
    case vkey::enter:
        if (current_) {
            grid_cell& c = cells_[static_cast<std::size_t>(*current_)];
            const auto result = commit_cell(*current_);
            if (!result.ok) {
                show_message(result.message);
            } else {
                // The value is printed again from the transaction, so the cell shows what was
                // stored rather than what was typed.
                c.shown = c.ctrl->display_text();
                c.ctrl->set_text(c.shown);
                refresh_txid();
            }
        }
        return true;
    case vkey::escape:
        if (current_) {
            // Back to the last text that stood for the stored value; nothing is committed.
            grid_cell& c = cells_[static_cast<std::size_t>(*current_)];
            c.ctrl->set_text(c.shown);
        }
        return true;
    default:
        return current_ && cell(*current_).key_down(key, modifiers);
    }
}

bool transaction_view::character(char32_t code, key_modifiers modifiers)
{
    // Tab, Return and Escape were handled as keys.
    if (code == char_code::tab || code == char_code::enter || code == char_code::escape)
        return true;
    // Ctrl+C, Ctrl+V and Ctrl+A do what the Edit menu's entries do.
    if (const auto id = editor_command(code, modifiers);
        id && std::find(std::begin(edit_commands), std::end(edit_commands), *id) != std::end(edit_commands)) {
        edit_command(*id);
        return true;
    }
    return current_ && cell(*current_).character(code, modifiers);
}

void transaction_view::edit_command(int id)
{
    edit_ctrl* const c = current_ ? &cell(*current_) : nullptr;
    switch (id) {
    case resource::command::edit_copy:
        if (c)
            c->copy();
        else
            copy(true);
        break;
    case resource::command::edit_paste:
        // With no cell, or a read-only one such as a linked script, the paste is of a whole
        // transaction.
        if (c && c->editable())
            c->paste();
        else
            paste_transaction();
        break;
    case resource::command::select_all:
        if (c)
            c->select_all();
        break;
    default:
        break;
    }
}
