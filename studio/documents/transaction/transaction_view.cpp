#include "documents/transaction/transaction_view.h"

#include "bitcoin/money.h"
#include "bitcoin/script_text.h"
#include "bitcoin/transaction_json.h"
#include "bitcoin/transaction_wire.h"
#include "documents/transaction/cell_rules.h"
#include "documents/transaction/input_debugging.h"
#include "documents/transaction/sign_transaction_dialog.h"
#include "documents/transaction/transaction_inputs_dialog.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/app_name.h"
#include "shell/drawing_resources.h"
#include "shell/view_host.h"
#include "shell/view_readwriter.h"
#include "toolkit/clipboard.h"
#include "toolkit/device_context.h"
#include "toolkit/menu.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "toolkit/window.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int top_margin = 5;
constexpr int text_margin = 5;
constexpr int first_input_row = 2;
constexpr int input_cells = 5;
constexpr int output_cells = 2;

constexpr const char* input_labels[input_cells] = {"Prev. Transaction", "Output index", "Unlocking script",
                                                   "SIGHASH flag", "Sequence"};
constexpr const char* output_labels[output_cells] = {"Value", "Locking script"};

const font& grid_font()
{
    return drawing_resources::get().font_named("Dflt");
}

bool hex_key(char32_t c, const std::string&, int)
{
    return accept_hex_char(c);
}

edit_ctrl::check_result ok()
{
    return {true, ""};
}

std::string trimmed(std::string_view text)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && (space(text.front()) || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (space(text.back()) || text.back() == '\0'))
        text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

transaction_view::transaction_view(view_host& host, std::wstring name, CMutableTransaction tx)
    : view(host, std::move(name), L"txn")
{
    doc_.tx = std::move(tx);
}

void transaction_view::replace_document(txn_file doc)
{
    doc_ = std::move(doc);
    loaded();
}

// ---- grid ------------------------------------------------------------------

transaction_view::place transaction_view::place_of(int index) const
{
    const int inputs = static_cast<int>(doc_.tx.inputs.size());
    const int outputs = static_cast<int>(doc_.tx.outputs.size());
    if (index == 0)
        return {section::txid};
    if (index == 1)
        return {section::version};
    index -= first_input_row;
    if (index < inputs * input_cells)
        return {section::input, index / input_cells, index % input_cells};
    index -= inputs * input_cells;
    if (index < outputs * output_cells)
        return {section::output, index / output_cells, index % output_cells};
    return {section::lock_time};
}

std::optional<int> transaction_view::script_cell(const link_key& key) const
{
    const int inputs = static_cast<int>(doc_.tx.inputs.size());
    if (key.kind == link_kind::input) {
        if (key.position >= inputs)
            return std::nullopt;
        return first_input_row + key.position * input_cells + unlocking_script;
    }
    if (key.position >= static_cast<int>(doc_.tx.outputs.size()))
        return std::nullopt;
    return first_input_row + inputs * input_cells + key.position * output_cells + locking_script;
}

// Script cells are known by their full position, so any number of rows
// links the right script.
std::optional<link_key> transaction_view::link_at(int index) const
{
    const place p = place_of(index);
    if (p.part == section::input && p.field == unlocking_script)
        return link_key{link_kind::input, p.position};
    if (p.part == section::output && p.field == locking_script)
        return link_key{link_kind::output, p.position};
    return std::nullopt;
}

void transaction_view::add_cell(bool editable, int max_length)
{
    grid_cell c{std::make_unique<edit_ctrl>(host().owner()), {}};
    c.ctrl->set_editable(editable);
    c.ctrl->set_max_length(max_length);
    cells_.push_back(std::move(c));
}

void transaction_view::install_hooks(int index)
{
    edit_ctrl& c = *cells_[static_cast<std::size_t>(index)].ctrl;
    CMutableTransaction& tx = doc_.tx;
    const place p = place_of(index);
    const auto hex_cell = [&c](std::uint32_t& field) {
        c.display_text = [&field] { return hex_u32(field); };
        c.accept_char = hex_key;
        c.commit_text = [&field](const std::string& text) {
            field = parse_hex_u32(text);
            return ok();
        };
    };
    switch (p.part) {
    case section::txid:
        c.display_text = [&tx] { return hash_to_hex(transaction_id(tx)); };
        break;
    case section::version:
        c.display_text = [&tx] { return hex_u32(static_cast<std::uint32_t>(tx.version)); };
        c.accept_char = hex_key;
        c.commit_text = [&tx](const std::string& text) {
            tx.version = static_cast<std::int32_t>(parse_hex_u32(text));
            return ok();
        };
        c.post_check = [&tx] { return tx.version <= 2 ? ok() : edit_ctrl::check_result{false, "Invalid nVersion"}; };
        break;
    case section::input: {
        TransactionInput& in = tx.inputs[static_cast<std::size_t>(p.position)];
        switch (p.field) {
        case prev_txid:
            c.display_text = [&in] { return hash_to_hex(in.previous_output.txid); };
            c.accept_char = hex_key;
            c.commit_text = [&in](const std::string& text) {
                in.previous_output.txid = hash_from_hex(text);
                return ok();
            };
            break;
        case output_index:
            hex_cell(in.previous_output.index);
            break;
        case unlocking_script:
            c.display_text = [&in] { return script_to_text(in.unlocking_script, false); };
            c.commit_text = [&in, position = p.position](const std::string& text) {
                compiled_script_text compiled = compile_script_text(text);
                if (!compiled.ok)
                    return edit_ctrl::check_result{false, "Input " + std::to_string(position) + ": " + compiled.message};
                in.unlocking_script = std::move(compiled.script);
                return ok();
            };
            break;
        case sighash_flag:
            // Nothing in a transaction records it; signing is not offered.
            c.display_text = [] { return std::string("UNDEFINED"); };
            break;
        case sequence:
            hex_cell(in.sequence);
            break;
        }
        break;
    }
    case section::output: {
        TransactionOutput& out = tx.outputs[static_cast<std::size_t>(p.position)];
        if (p.field == value) {
            c.display_text = [&out] { return format_money(out.value); };
            c.accept_char = [](char32_t ch, const std::string&, int) { return accept_money_char(ch); };
            c.commit_text = [&out, position = p.position](const std::string& text) {
                if (!parse_money(text, out.value))
                    return edit_ctrl::check_result{
                        false, "Unable to parse money amount index = " + std::to_string(position) + "."};
                return ok();
            };
        } else {
            c.display_text = [&out] { return script_to_text(out.locking_script, false); };
            c.commit_text = [&out, position = p.position](const std::string& text) {
                compiled_script_text compiled = compile_script_text(text);
                if (!compiled.ok)
                    return edit_ctrl::check_result{false, "Output " + std::to_string(position) + " - " + compiled.message};
                out.locking_script = std::move(compiled.script);
                return ok();
            };
        }
        break;
    }
    case section::lock_time:
        hex_cell(tx.lock_time);
        break;
    }
}

void transaction_view::rebuild()
{
    if (current_ && focused_)
        cell(*current_).kill_focus(nullptr);
    cells_.clear();
    const std::size_t inputs = doc_.tx.inputs.size();
    const std::size_t outputs = doc_.tx.outputs.size();
    cells_.reserve(3 + inputs * input_cells + outputs * output_cells);

    add_cell(false);
    add_cell(true, version_digits);
    for (std::size_t i = 0; i < inputs; ++i) {
        add_cell(true, txid_digits);
        add_cell(true, index_digits);
        add_cell(true);
        add_cell(false);
        add_cell(true, index_digits);
    }
    for (std::size_t o = 0; o < outputs; ++o) {
        add_cell(true);
        add_cell(true);
    }
    add_cell(true, index_digits);

    const font& f = grid_font();
    for (int k = 0; k < cell_count(); ++k) {
        install_hooks(k);
        grid_cell& c = cells_[static_cast<std::size_t>(k)];
        c.ctrl->measure(f);
        c.shown = c.ctrl->display_text();
        c.ctrl->set_text(c.shown);
    }
    for (const auto& [key, path] : doc_.links.links())
        show_linked(key, true);
    place_cells();
    if (current_)
        current_ = std::min(*current_, cell_count() - 1);
    if (current_ && focused_)
        cell(*current_).set_focus(nullptr);
    refresh_caret();
}

int transaction_view::grid_top() const
{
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
    const auto index = script_cell(key);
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
    if (cells_.empty())
        return;
    grid_cell& id = cells_.front();
    id.shown = id.ctrl->display_text();
    id.ctrl->set_text(id.shown);
}

// ---- commits ---------------------------------------------------------------

std::pair<bool, std::string> transaction_view::commit_cell(int index)
{
    grid_cell& c = cells_[static_cast<std::size_t>(index)];
    // A cell showing what it showed holds exactly that value. Reading it back
    // could change it: a script's printed form does not always give the same
    // bytes again, and an unfilled value (-1) prints as text that does not
    // read back at all.
    if (c.ctrl->text() == c.shown)
        return {true, {}};
    auto result = c.ctrl->commit_text(c.ctrl->text());
    if (result.first) {
        c.shown = c.ctrl->text();
        set_may_have_changes(true);
    }
    return result;
}

std::pair<bool, std::string> transaction_view::update_data()
{
    for (int k = 0; k < cell_count(); ++k) {
        auto result = commit_cell(k);
        if (!result.first) {
            refresh_txid();
            return result;
        }
    }
    refresh_txid();
    return {true, {}};
}

view::validation transaction_view::validate()
{
    if (const auto committed = update_data(); !committed.first)
        return {L"", to_wide(committed.second), false};
    for (grid_cell& c : cells_)
        if (const auto check = c.ctrl->post_check(); !check.first)
            return {L"", to_wide(check.second), false};
    return {};
}

bool transaction_view::commit_before_rebuild()
{
    const auto committed = update_data();
    if (!committed.first)
        show_message(committed.second);
    return committed.first;
}

void transaction_view::after_change()
{
    set_may_have_changes(true);
    rebuild();
    invalidate();
}

// ---- view ------------------------------------------------------------------

void transaction_view::invalidate()
{
    if (!pane_registered_) {
        host().add_focus_pane(*this);
        pane_registered_ = true;
    }
    host().main_menu().enable(resource::command::get_transaction, true);
    host().main_menu().enable(resource::command::send_transaction, true);
    view::invalidate();
}

void transaction_view::deactivate()
{
    if (current_ && focused_)
        cell(*current_).kill_focus(nullptr);
    focused_ = false;
    if (pane_registered_) {
        host().remove_focus_pane(*this);
        pane_registered_ = false;
    }
    host().main_menu().enable(resource::command::get_transaction, false);
    host().main_menu().enable(resource::command::send_transaction, false);
    host().set_status_text(L"");
}

void transaction_view::prepare_dc(device_context&)
{
    const text_metrics& m = grid_font().metrics();
    row_height_ = m.height + m.external_leading + 2 * text_margin;
    char_width_ = m.average_char_width;
    const rect r = rectangle();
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
    if (row_height_ > 0)
        rebuild();
}

void transaction_view::set_rect(const rect& r)
{
    const rect before = rectangle();
    view::set_rect(r);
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
    dc.select_font(grid_font());
    dc.select_pen(pen{rgb(0, 0, 0)});
    dc.set_text_colour(rgb(0, 0, 0));
    dc.set_background_transparent(true);

    // Only the rows on screen are drawn.
    const int top = grid_top();
    const int first = std::max(0, (area.top - top) / row_height_);
    const int last = std::min(cell_count() - 1, (area.bottom - 1 - top) / row_height_);
    const auto row_y = [&](int k) { return top + k * row_height_; };
    const auto box = [&](int left, int right, int k, int rows, const char* label, int label_row) {
        dc.rectangle({left, row_y(k), right, row_y(k + rows)}, brush{rgb(255, 255, 255)});
        dc.text_out(left + text_margin, row_y(k + label_row) + text_margin, std::string_view(label));
    };
    for (int k = first; k <= last; ++k) {
        const place p = place_of(k);
        switch (p.part) {
        case section::txid: box(x0_, x2_, k, 1, "Transaction ID", 0); break;
        case section::version: box(x0_, x2_, k, 1, "Version", 0); break;
        case section::lock_time: box(x0_, x2_, k, 1, "Lock time", 0); break;
        case section::input:
            if (p.field == 0 || k == first)
                box(x0_, x1_, k - p.field, input_cells, "Input", 2);
            box(x1_, x2_, k, 1, input_labels[p.field], 0);
            break;
        case section::output:
            if (p.field == 0 || k == first)
                box(x0_, x1_, k - p.field, output_cells, "Output", 0);
            box(x1_, x2_, k, 1, output_labels[p.field], 0);
            break;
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
    int k = current_.value_or(step > 0 ? -1 : n);
    for (int tries = 0; tries < n; ++tries) {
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
    const int height = top_margin + cell_count() * row_height_ + top_margin;
    return std::max(0, height - rectangle().height());
}

void transaction_view::scroll_to(int offset)
{
    offset = std::clamp(offset, 0, max_scroll());
    if (offset == scroll_)
        return;
    scroll_ = offset;
    place_cells();
    refresh_caret();
    view::invalidate();
}

void transaction_view::scroll_into_view(int index)
{
    const int top = top_margin + index * row_height_;
    const int bottom = top + row_height_;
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
        const int page = std::max(row_height_, rectangle().height() - row_height_);
        scroll_to(scroll_ + (key == vkey::page_up ? -page : page));
        return true;
    }
    case vkey::enter:
        if (current_) {
            grid_cell& c = cells_[static_cast<std::size_t>(*current_)];
            const auto result = commit_cell(*current_);
            if (!result.first) {
                show_message(result.second);
            } else {
                c.shown = c.ctrl->display_text();
                c.ctrl->set_text(c.shown);
                refresh_txid();
            }
        }
        return true;
    case vkey::escape:
        if (current_) {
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
    return current_ && cell(*current_).character(code, modifiers);
}

// ---- context menu and commands ---------------------------------------------

void transaction_view::show_context_menu(point at, std::optional<int> row)
{
    const std::shared_ptr<menu> resource_menu = load_menu(resource::transaction_menu);
    menu popup = *resource_menu->submenu(0);
    // Any row of an input offers to debug it.
    if (row && place_of(*row).part == section::input) {
        popup.append_separator();
        popup.append(resource::command::debug_input, L"Debug Input...");
    }
    // Only a script cell itself offers its link.
    const auto hit = cell_at(at);
    const auto key = hit ? link_at(*hit) : std::nullopt;
    if (key) {
        using namespace resource::command;
        const bool linked = doc_.links.contains(*key);
        const bool input = key->kind == link_kind::input;
        const int id = input ? (linked ? unlink_input_script : link_input_script)
                             : (linked ? unlink_output_script : link_output_script);
        popup.append_separator();
        popup.append(id, std::wstring(linked ? L"Unlink" : L"Link") + (input ? L" input[" : L" output[") +
                             std::to_wstring(key->position) + L"] script");
    }
    const int chosen = host().dialogs().track_popup_menu(&host().owner(), popup, at.x, at.y);
    if (chosen != 0)
        run_command(chosen, row);
}

bool transaction_view::command(int id, int)
{
    using namespace resource::command;
    switch (id) {
    case copy_json:
    case copy_hex:
    case paste:
    case sign:
    case close_tab:
    case add_input:
    case delete_input:
    case add_output:
    case delete_output:
        run_command(id, current_);
        return true;
    default:
        return false;
    }
}

void transaction_view::run_command(int id, std::optional<int> row)
{
    using namespace resource::command;
    const auto key = row ? link_at(*row) : std::nullopt;
    switch (id) {
    case save_file:
        host().save_view(*this);
        break;
    case save_file_as:
        // What the File menu's entry does, for this (the active) view.
        host().owner().command(id, 0);
        break;
    case close_tab:
        host().close_view(*this);
        break;
    case copy_json:
    case copy_hex:
        copy(id == copy_json);
        break;
    case paste:
        paste_transaction();
        break;
    case sign:
        run_sign_dialog();
        break;
    case add_input:
        add_input_row();
        break;
    case add_output:
        add_output_row();
        break;
    case delete_input:
        delete_row(section::input, row);
        break;
    case delete_output:
        delete_row(section::output, row);
        break;
    case link_input_script:
    case link_output_script:
        if (key)
            link_script(*key);
        break;
    case unlink_input_script:
    case unlink_output_script:
        if (key)
            unlink_script(*key);
        break;
    case debug_input:
        // What the cells show is what is debugged.
        if (row && place_of(*row).part == section::input && commit_before_rebuild())
            debug_transaction_input(host(), to_narrow(name()), doc_.tx,
                                    static_cast<std::size_t>(place_of(*row).position));
        break;
    default:
        break;
    }
}

void transaction_view::add_input_row()
{
    if (!commit_before_rebuild())
        return;
    transaction_inputs_dialog source(host().dialogs());
    if (host().dialogs().run_modal(source, &host().owner()) != dialog_ok || !source.input())
        return;
    doc_.tx.inputs.push_back(*source.input());
    after_change();
    const auto added = script_cell({link_kind::input, static_cast<int>(doc_.tx.inputs.size()) - 1});
    set_current(*added - unlocking_script);
    scroll_into_view(*added + sequence - unlocking_script);
}

void transaction_view::add_output_row()
{
    if (!commit_before_rebuild())
        return;
    doc_.tx.outputs.emplace_back();
    after_change();
    const auto added = script_cell({link_kind::output, static_cast<int>(doc_.tx.outputs.size()) - 1});
    set_current(*added - locking_script);
    scroll_into_view(*added);
}

// Removes the input or output of the clicked row, or the last one.
void transaction_view::delete_row(section part, std::optional<int> row)
{
    const bool input = part == section::input;
    const int count = static_cast<int>(input ? doc_.tx.inputs.size() : doc_.tx.outputs.size());
    if (!input && count == 1) {
        show_message("You cannot delete all outputs.");
        return;
    }
    if (count == 0 || !commit_before_rebuild())
        return;
    int position = count - 1;
    if (row && place_of(*row).part == part)
        position = place_of(*row).position;
    if (input)
        doc_.tx.inputs.erase(doc_.tx.inputs.begin() + position);
    else
        doc_.tx.outputs.erase(doc_.tx.outputs.begin() + position);
    doc_.links.remove_row(input ? link_kind::input : link_kind::output, position);
    after_change();
}

void transaction_view::link_script(const link_key& key)
{
    file_dialog_request request;
    request.kind = file_dialog_request::mode::open;
    request.file_types = type_file_filters(L"Script Files", L"script");
    request.initial_type = own_type_filter;
    request.options = path_must_exist | file_must_exist;
    const auto chosen = host().dialogs().choose_file(&host().owner(), request);
    if (!chosen)
        return;
    // The linked script shows at once, as the next read of the file would
    // show it; a script that cannot be read or compiled links nothing.
    const std::string path = to_narrow(*chosen);
    const link_outcome outcome = apply_link(doc_, key, path, {});
    if (outcome.failure != link_failure::none) {
        doc_.links.erase(key);
        host().dialogs().message_box(&host().owner(), to_wide(link_failure_text(outcome, key, path, std::nullopt)),
                                     app_name, message_box_buttons::ok);
        return;
    }
    after_change();
}

void transaction_view::unlink_script(const link_key& key)
{
    doc_.links.erase(key);
    show_linked(key, false);
    set_may_have_changes(true);
    view::invalidate();
}

void transaction_view::copy(bool json)
{
    const transaction_copy c = copy_transaction(doc_.tx, json ? copy_format::json : copy_format::hex);
    clipboard::set_formats({{clipboard_format_json, c.json}, {clipboard_format_hex, c.hex}}, c.plain_text());
}

// Takes a raw transaction from the clipboard: our own hex format, or plain
// text holding transaction hex.
void transaction_view::paste_transaction()
{
    const auto data = clipboard::data(clipboard_format_hex);
    const auto text = data ? data : clipboard::text();
    CMutableTransaction pasted;
    if (!text || !decode_transaction_hex(trimmed(*text), pasted)) {
        show_message("Unable to decode transaction hex");
        return;
    }
    std::wstring question = L"Replace this document's transaction with the one on the clipboard?";
    if (!doc_.links.empty())
        question += L"\n\nIts linked scripts will be unlinked.";
    if (host().dialogs().message_box(&host().owner(), question, app_name, message_box_buttons::yes_no,
                                     message_box_icon::question) != message_box_answer::yes)
        return;
    doc_.tx = std::move(pasted);
    doc_.links.clear();
    current_.reset();
    scroll_ = 0;
    after_change();
}

void transaction_view::run_sign_dialog()
{
    sign_transaction_dialog d;
    host().dialogs().run_modal(d, &host().owner());
}

void transaction_view::show_message(const std::string& text)
{
    host().dialogs().message_box(&host().owner(), to_wide(text), app_name, message_box_buttons::ok,
                                 message_box_icon::warning);
}
