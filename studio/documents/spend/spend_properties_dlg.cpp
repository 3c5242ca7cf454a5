#include "documents/spend/spend_properties_dlg.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/view_readwriter.h"
#include "toolkit/user_dialogs.h"

#include <filesystem>

spend_properties_dlg::spend_properties_dlg(std::wstring unlocking, std::wstring locking, user_dialogs& ui)
    : dialog(dialog_resource(resource::spend_properties_dialog)),
      unlocking_(std::move(unlocking)),
      locking_(std::move(locking)),
      ui_(ui)
{
}

void spend_properties_dlg::dialog_initialisation()
{
    edit_control(items(), resource::spend_unlocking).set_text(unlocking_);
    edit_control(items(), resource::spend_locking).set_text(locking_);
}

void spend_properties_dlg::on_ok()
{
    unlocking_ = edit_control(items(), resource::spend_unlocking).text();
    locking_ = edit_control(items(), resource::spend_locking).text();
}

bool spend_properties_dlg::command(int id, int)
{
    if (id == resource::spend_browse_unlocking)
        pick(resource::spend_unlocking);
    else if (id == resource::spend_browse_locking)
        pick(resource::spend_locking);
    else
        return false;
    return true;
}

void spend_properties_dlg::pick(int field)
{
    edit_control edit(items(), field);
    file_dialog_request request;
    // The file need not exist yet: a new one is created when the spend is
    // saved.
    request.kind = file_dialog_request::mode::open;
    request.file_types = type_file_filters(L"Script Files", L"script");
    request.initial_type = 2;
    request.title = field == resource::spend_unlocking ? L"Unlocking Script" : L"Locking Script";
    request.confirm_label = L"Choose";
    request.options = path_must_exist;
    const std::filesystem::path current(edit.text());
    if (current.has_parent_path())
        request.folder = current.parent_path().wstring();
    if (const auto chosen = ui_.choose_file(this, request))
        edit.set_text(*chosen);
}
