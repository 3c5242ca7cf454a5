/*
 * Handles the Edit menu and the context menu for whichever text pane is passed in. Searching and
 * going to a line are done here through dialogs, and other commands go to the pane. The sought
 * text and the match-case choice are kept in this object between calls, so Find Next can repeat a
 * search, even in another pane.
 */
#include "editor/code_editing.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/app_name.h"
#include "editor/find_dialog.h"
#include "editor/go_to_line_dialog.h"
#include "editor/multi_line.h"
#include "editor/text_search.h"
#include "toolkit/menu.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

namespace cmd = resource::command;

namespace {

// The commands of the Edit menu, in the order the menu lists them.
constexpr int edit_menu_commands[] = {cmd::edit_undo,  cmd::edit_redo,   cmd::edit_cut,  cmd::edit_copy,
                                      cmd::edit_paste, cmd::edit_delete, cmd::select_all, cmd::find,
                                      cmd::find_next,  cmd::find_previous, cmd::go_to_line};

}  // namespace

bool code_editing::command(int id, multi_line& pane)
{
    switch (id) {
    case cmd::find: find(pane); return true;
    case cmd::find_next: find_again(pane, true); return true;
    case cmd::find_previous: find_again(pane, false); return true;
    case cmd::go_to_line: go_to_line(pane); return true;
    default: return pane.run_command(id);
    }
}

void code_editing::context_menu(multi_line& pane, point at)
{
    menu popup = *load_menu(resource::code_menu)->submenu(0);
    // Items are enabled just before the menu shows, so they reflect the pane's present state.
    // Those with id 0 carry no command and are passed over.
    for (int i = 0; i < popup.item_count(); ++i)
        if (const int id = popup.item(i).id; id != 0)
            popup.enable(id, pane.command_applies(id));
    const int chosen = dialogs_.track_popup_menu(&owner_, popup, at.x, at.y);
    if (chosen != 0)
        pane.run_command(chosen);
}

void code_editing::enable_menu(menu& bar, bool enabled)
{
    for (const int id : edit_menu_commands)
        bar.enable(id, enabled);
}

void code_editing::find(multi_line& pane)
{
    // A selection within one line is what the user most likely seeks.
    std::string start = sought_;
    if (const auto range = pane.selection(); range && range->first.row == range->second.row)
        start = pane.selected_text();
    find_dialog dialog(to_wide(start), match_case_);
    if (dialogs_.run_modal(dialog, &owner_) != dialog_ok)
        return;
    // Stored only after OK, so cancelling keeps the previous search for Find Next.
    sought_ = to_narrow(dialog.sought());
    match_case_ = dialog.match_case();
    find_again(pane, true);
}

void code_editing::find_again(multi_line& pane, bool forward)
{
    // With nothing sought yet, Find Next acts as Find, which returns here once the user has given
    // some text.
    if (sought_.empty()) {
        find(pane);
        return;
    }
    // Forward from the caret, which stands at the end of the last match;
    // back from the start of the selection.
    const auto range = pane.selection();
    // In "ab ab" with the second "ab" selected, searching back starts at column 3 and can reach
    // the match at 0. From the caret at 5 it could meet the selected match again.
    const text_position from = !forward && range ? range->first : pane.caret_position();
    const auto found = find_text(pane.document(), sought_, from, forward, match_case_);
    if (!found) {
        dialogs_.message_box(&owner_, L"Cannot find \"" + to_wide(sought_) + L"\".", app_name,
                                    message_box_buttons::ok, message_box_icon::information);
        return;
    }
    // A match lies within one row, one column per char: four characters found at column 6 select 6
    // to 10.
    pane.select(*found, {found->row, found->column + static_cast<int>(sought_.size())});
}

void code_editing::go_to_line(multi_line& pane)
{
    // An empty document has no line to offer, so the dialog is not opened.
    const int count = pane.document().line_count();
    if (count == 0)
        return;
    go_to_line_dialog dialog(pane.caret_row() + 1, count);
    if (dialogs_.run_modal(dialog, &owner_) != dialog_ok || !dialog.line())
        return;
    const text_position start{*dialog.line() - 1, 0};
    // An empty selection, equal at both ends, places the caret without marking text.
    pane.select(start, start);
}
