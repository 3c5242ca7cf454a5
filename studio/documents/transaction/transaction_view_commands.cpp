/*
 * Carries out the transaction view's commands, whether they are picked from its context menu or
 * sent by the host. Both routes meet in run_command: the context menu passes the clicked row,
 * command passes the current cell. Adding, deleting, signing and debugging first commit typed text
 * and stop if that fails. Changes go through the editor, and after_change then brings the view
 * into line with it. Grid rows are looked up again after such a change, because an index from the
 * earlier grid may name another cell.
 */
#include "documents/transaction/transaction_view.h"

#include "bitcoin/transaction_wire.h"
#include "documents/transaction/input_debugging.h"
#include "documents/transaction/sign_transaction_dialog.h"
#include "documents/transaction/transaction_inputs_dialog.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/app_name.h"
#include "shell/view_host.h"
#include "shell/view_readwriter.h"
#include "toolkit/clipboard.h"
#include "toolkit/menu.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "toolkit/window.h"
#include "workbench/transaction_json.h"

#include <cctype>

// The transaction view's commands: its context menu, and what Add, Delete,
// Link, Paste, Copy and Sign do to the document.

void transaction_view::show_context_menu(point at, std::optional<int> row)
{
    const std::shared_ptr<menu> resource_menu = load_menu(resource::transaction_menu);
    menu popup = *resource_menu->submenu(0);
    // Any row of an input offers to debug it.
    if (row && grid().place_of(*row).part == transaction_grid::section::input) {
        popup.append_separator();
        popup.append(resource::command::debug_input, L"&Debug Input...");
    }
    // Only a script cell itself offers its link.
    const auto hit = cell_at(at);
    // The link goes by the cell under the point and not by `row`, so a click beside a script cell
    // can offer debugging without offering a link.
    const auto key = hit ? grid().link_at(*hit) : std::nullopt;
    if (key) {
        using namespace resource::command;
        const bool linked = editor_.links().contains(*key);
        const bool input = key->kind == link_kind::input;
        // For the script of input 0, an unlinked cell gives link_input_script with "&Link input[0]
        // script", and a linked one gives unlink_input_script with "&Unlink input[0] script".
        const int id = input ? (linked ? unlink_input_script : link_input_script)
                             : (linked ? unlink_output_script : link_output_script);
        popup.append_separator();
        popup.append(id, std::wstring(linked ? L"&Unlink" : L"&Link") + (input ? L" input[" : L" output[") +
                             std::to_wstring(key->position) + L"] script");
    }
    // A result of 0 means nothing was chosen. The command gets the clicked row, which need not be
    // the current cell.
    const int chosen = host().dialogs().track_popup_menu(&host().owner(), popup, at.x, at.y);
    if (chosen != 0)
        run_command(chosen, row);
}

bool transaction_view::command(int id, int)
{
    using namespace resource::command;
    // With no clicked row, the current cell stands in for it: Delete Input while a cell of input 1
    // is current removes input 1. Linking, saving and debugging are not taken here and return
    // false.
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
    case edit_copy:
    case edit_paste:
    case select_all:
        edit_command(id);
        return true;
    default:
        return false;
    }
}

void transaction_view::run_command(int id, std::optional<int> row)
{
    using namespace resource::command;
    // The key is held in this function for the whole command, so the reference given to
    // link_script and unlink_script stays valid even when the grid is rebuilt under them. It is
    // empty without a row, and the link commands then do nothing.
    const auto key = row ? grid().link_at(*row) : std::nullopt;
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
        run_sign_dialog(row);
        break;
    case add_input:
        add_input_row();
        break;
    case add_output:
        add_output_row();
        break;
    case delete_input:
        delete_row(transaction_grid::section::input, row);
        break;
    case delete_output:
        delete_row(transaction_grid::section::output, row);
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
        if (row && grid().place_of(*row).part == transaction_grid::section::input && commit_before_rebuild()) {
            // The entries are indexed by input position, so there must be one for every input of
            // the transaction. The section was tested before the commit, so a row outside the
            // inputs leaves typed text uncommitted.
            const auto input = static_cast<std::size_t>(grid().place_of(*row).position);
            debug_transaction_input(host(), to_narrow(name()), editor_.transaction(), input,
                                    editor_.spent_output_entries()[input]);
        }
        break;
    default:
        break;
    }
}

void transaction_view::add_input_row()
{
    // A cell that cannot be committed stops the command before the dialog opens. Cancelling the
    // dialog, or leaving it without an input, adds nothing.
    if (!commit_before_rebuild())
        return;
    transaction_inputs_dialog source(host().dialogs());
    if (host().dialogs().run_modal(source, &host().owner()) != dialog_ok || !source.input())
        return;
    const int added = static_cast<int>(editor_.add_input(*source.input()));
    after_change();
    // These lookups must follow after_change, since the new input has no row in the earlier grid.
    // Typing starts at prev_txid, while the scroll asks for the sequence row so that more of the
    // new input than its first cell comes into view.
    set_current(grid().row_of({transaction_grid::section::input, added, transaction_grid::prev_txid}));
    scroll_into_view(grid().row_of({transaction_grid::section::input, added, transaction_grid::sequence}));
}

void transaction_view::add_output_row()
{
    if (!commit_before_rebuild())
        return;
    const int added = static_cast<int>(editor_.add_output());
    after_change();
    // As for inputs, the rows are looked up in the grid that already holds the new output: its
    // value takes the typing and its locking script is scrolled to.
    set_current(grid().row_of({transaction_grid::section::output, added, transaction_grid::value}));
    scroll_into_view(grid().row_of({transaction_grid::section::output, added, transaction_grid::locking_script}));
}

// Removes the input or output of the clicked row, or the last one.
void transaction_view::delete_row(transaction_grid::section part, std::optional<int> row)
{
    const bool input = part == transaction_grid::section::input;
    // Inputs may go down to none, but an output counts as removable only while there are two or
    // more. With a single output the commit is skipped and the editor is still asked, so that its
    // refusal gives the user the message.
    const std::size_t count = input ? transaction().inputs.size() : transaction().outputs.size();
    // Typing is committed first, unless nothing can go.
    if (count == 0 || ((input || count > 1) && !commit_before_rebuild()))
        return;
    // Stays empty when the row lies in the other section. Delete Output on a row of input 2 must
    // not take 2 as the position of an output.
    std::optional<int> position;
    if (row && grid().place_of(*row).part == part)
        position = grid().place_of(*row).position;
    if (const outcome removed = editor_.delete_row(part, position); !removed.ok) {
        show_message(removed.message);
        return;
    }
    after_change();
}

void transaction_view::link_script(const link_key& key)
{
    file_dialog_request request;
    request.kind = file_dialog_request::mode::open;
    request.file_types = type_file_filters(L"Script Files", L"script");
    request.initial_type = own_type_filter;
    request.options = path_must_exist | file_must_exist;
    // Cancelling gives no path, and the cell keeps the link state it had.
    const auto chosen = host().dialogs().choose_file(&host().owner(), request);
    if (!chosen)
        return;
    // The linked script shows at once, as the next read of the file would
    // show it; a script that cannot be read or compiled links nothing.
    const std::string path = to_narrow(*chosen);
    if (const outcome linked = editor_.link_script(key, path); !linked.ok) {
        host().dialogs().message_box(&host().owner(), to_wide(linked.message), app_name, message_box_buttons::ok);
        return;
    }
    after_change();
}

void transaction_view::unlink_script(const link_key& key)
{
    // Only the cell's look is updated, without after_change, so the change mark and the repaint
    // have to be asked for here. The mark matters because links are written to the file along with
    // the transaction.
    editor_.unlink_script(key);
    show_linked(key, false);
    set_may_have_changes(true);
    view::invalidate();
}

void transaction_view::copy(bool json)
{
    const transaction_copy c = copy_transaction(transaction(), json ? copy_format::json : copy_format::hex);
    // Both named formats go on the clipboard whichever command was used; `json` is passed only to
    // copy_transaction, and the plain text comes from its result.
    clipboard::set_formats({{clipboard_format_json, c.json}, {clipboard_format_hex, c.hex}}, c.plain_text());
}

// Takes a raw transaction from the clipboard: our own hex format, or plain
// text holding transaction hex.
void transaction_view::paste_transaction()
{
    // Plain text is read only when our own format is absent. If that format is present but does
    // not decode, the paste fails without trying the text.
    const auto data = clipboard::data(clipboard_format_hex);
    const auto text = data ? data : clipboard::text();
    std::optional<CMutableTransaction> pasted = text ? transaction_editor::pasted_transaction(*text) : std::nullopt;
    if (!pasted) {
        show_message("Unable to decode transaction hex");
        return;
    }
    // Asked only once the hex has decoded, so the user never confirms a paste that cannot happen.
    // Until the answer is yes, the document is untouched.
    std::wstring question = L"Replace this document's transaction with the one on the clipboard?";
    if (!links().empty())
        question += L"\n\nIts linked scripts will be unlinked.";
    if (host().dialogs().message_box(&host().owner(), question, app_name, message_box_buttons::yes_no,
                                     message_box_icon::question) != message_box_answer::yes)
        return;
    // Typed text is not committed, as the whole transaction goes. The current cell and the scroll
    // offset belong to the old grid and are cleared before after_change: cell 40 of a long
    // transaction may not exist in a short one.
    editor_.replace_transaction(std::move(*pasted));
    current_.reset();
    scroll_ = 0;
    after_change();
}

// Signs the input of the clicked row, or the one the user names.
void transaction_view::run_sign_dialog(std::optional<int> row)
{
    if (!commit_before_rebuild())
        return;
    std::optional<std::size_t> input;
    if (row && grid().place_of(*row).part == transaction_grid::section::input)
        input = static_cast<std::size_t>(grid().place_of(*row).position);
    // An empty `input` leaves the choice to the dialog. Its callback captures this view, which
    // must therefore outlive the dialog; the dialog is local and run_modal is its only run. Each
    // call of the callback brings the grid up to date with the transaction.
    sign_transaction_dialog d(editor_.transaction(), editor_.spent_output_entries(), input, host().dialogs(),
                              [this] { after_change(); });
    host().dialogs().run_modal(d, &host().owner());
}

void transaction_view::show_message(const std::string& text)
{
    host().dialogs().message_box(&host().owner(), to_wide(text), app_name, message_box_buttons::ok,
                                 message_box_icon::warning);
}
