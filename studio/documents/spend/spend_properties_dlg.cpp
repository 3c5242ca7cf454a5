#include "documents/spend/spend_properties_dlg.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/view_readwriter.h"
#include "toolkit/user_dialogs.h"

#include <filesystem>

spend_properties_dlg::spend_properties_dlg(std::wstring unlocking, std::wstring locking, tie_fields tie,
                                           user_dialogs& ui)
    : dialog(dialog_resource(resource::spend_properties_dialog)),
      unlocking_(std::move(unlocking)),
      locking_(std::move(locking)),
      tie_(std::move(tie)),
      ui_(ui)
{
}

void spend_properties_dlg::dialog_initialisation()
{
    edit_control(items(), resource::spend_unlocking).set_text(unlocking_);
    edit_control(items(), resource::spend_locking).set_text(locking_);
    edit_control(items(), resource::spend_transaction).set_text(tie_.transaction);
    edit_control(items(), resource::spend_input).set_text(tie_.input);
    edit_control(items(), resource::spend_amount).set_text(tie_.amount);
    edit_control(items(), resource::spend_flags).set_text(tie_.flags);
}

void spend_properties_dlg::on_ok()
{
    unlocking_ = edit_control(items(), resource::spend_unlocking).text();
    locking_ = edit_control(items(), resource::spend_locking).text();
    tie_ = {edit_control(items(), resource::spend_transaction).text(), edit_control(items(), resource::spend_input).text(),
            edit_control(items(), resource::spend_amount).text(), edit_control(items(), resource::spend_flags).text()};
}

bool spend_properties_dlg::command(int id, int)
{
    if (id == resource::spend_browse_unlocking)
        pick(resource::spend_unlocking);
    else if (id == resource::spend_browse_locking)
        pick(resource::spend_locking);
    else if (id == resource::spend_browse_transaction)
        pick(resource::spend_transaction);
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
    const bool transaction = field == resource::spend_transaction;
    request.file_types = transaction ? type_file_filters(L"Transaction Files", L"txn")
                                     : type_file_filters(L"Script Files", L"script");
    request.initial_type = own_type_filter;
    request.title = transaction ? L"Transaction"
                                : field == resource::spend_unlocking ? L"Unlocking Script" : L"Locking Script";
    request.confirm_label = L"Choose";
    request.options = path_must_exist;
    const std::filesystem::path current(edit.text());
    if (current.has_parent_path())
        request.folder = current.parent_path().wstring();
    if (const auto chosen = ui_.choose_file(this, request))
        edit.set_text(*chosen);
}
