/*
 * Fills the repository field from the settings when the dialog opens, lets a folder picker replace
 * its text, and copies the text back on OK. Until then a picked folder lives only in the edit
 * control, because on_ok is the one place here that writes to settings_.
 */
#include "shell/settings_dlg.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <filesystem>

settings_dlg::settings_dlg(app_settings& s, const configuration& config, user_dialogs& ui)
    : dialog(dialog_resource(resource::settings_dialog)), settings_(s), config_(config), ui_(ui)
{
}

void settings_dlg::dialog_initialisation()
{
    edit_control(items(), resource::settings_repository).set_text(settings_.repository);
    // A placeholder: the list is disabled and nothing reads it.
    dropdown flags(items(), resource::settings_script_flags);
    flags.set_item_data(flags.add_string(L"STANDARD"), 0);
}

void settings_dlg::on_ok()
{
    settings_.repository = edit_control(items(), resource::settings_repository).text();
}

bool settings_dlg::command(int id, int)
{
    if (id != resource::settings_browse)
        return false;
    pick_folder();
    return true;
}

void settings_dlg::pick_folder()
{
    file_dialog_request request;
    request.kind = file_dialog_request::mode::open;
    request.options = pick_folders;
    const std::optional<std::string> start = config_.documents_folder();
    // The documents folder is only a starting point: if it is unknown or not a directory, the
    // request keeps its default folder.
    if (start && std::filesystem::is_directory(*start))
        request.folder = to_wide(*start);
    if (const auto chosen = ui_.choose_file(this, request))
        edit_control(items(), resource::settings_repository).set_text(*chosen);
}
