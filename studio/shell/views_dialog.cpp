/*
 * Shows the open tabs by display name and carries out the buttons on the selected one. The list
 * keeps names only, so each button press looks the tab up again, as tabs may have moved or closed
 * since the list was filled.
 */
#include "shell/views_dialog.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/tab_bar.h"
#include "shell/view.h"

views_dialog::views_dialog(tab_bar& tabs, save_action save)
    : dialog(dialog_resource(resource::windows_dialog)), tabs_(tabs), save_(std::move(save))
{
}

void views_dialog::dialog_initialisation()
{
    listbox names(items(), resource::windows_list);
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        names.add_string(tabs_.view_at(i)->display_name());
}

std::size_t views_dialog::selected_tab() const
{
    const listbox names(items(), resource::windows_list);
    const int selected = names.selection();
    // Without a selection the index is negative and names no entry, so the search runs with an
    // empty name instead.
    const std::wstring name = selected < 0 ? std::wstring() : names.item_text(selected);
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_.view_at(i)->display_name() == name)
            return i;
    return tab_bar::none;
}

bool views_dialog::command(int id, int code)
{
    // Other notices from the list are left unhandled, before any tab is looked up.
    if (id == resource::windows_list) {
        // Tab leaves the list for the button that acts on its selection.
        if (code != list_tab_pressed)
            return false;
        items().set_focus(resource::windows_activate);
        return true;
    }
    const std::size_t tab = selected_tab();
    switch (id) {
    case resource::windows_activate:
        tabs_.move_to_front(tab);
        return true;
    case resource::windows_save:
        // With no matching tab there is no view to hand to the save action.
        if (tab != tab_bar::none)
            save_(*tabs_.view_at(tab));
        return true;
    case resource::windows_close:
        tabs_.close(tab);
        return true;
    default:
        return false;
    }
}
