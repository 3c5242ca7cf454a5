/*
 * Shows a spend's properties for editing and lets the dialog close only when all of them are
 * valid. One table links each field to its control, its stored text and its label, and drives the
 * filling, the reading back and the error message. The browse buttons only put a path into a
 * control; it is checked with the rest when OK is chosen.
 */
#include "documents/spend/spend_properties_dlg.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/app_name.h"
#include "shell/view_readwriter.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <filesystem>

namespace {

using spend_field = spend_properties_check::field;

// Each field's control, where its text is kept and how a message names it.
struct field_control {
    spend_field which;
    int id;
    std::wstring spend_property_fields::*text;
    const wchar_t* label;
};

// A new field needs a row here: without one it is neither shown nor read back, and a fault in it
// would refuse OK without any message.
constexpr field_control controls[] = {
    {spend_field::unlocking, resource::spend_unlocking, &spend_property_fields::unlocking, L"Unlocking script"},
    {spend_field::locking, resource::spend_locking, &spend_property_fields::locking, L"Locking script"},
    {spend_field::transaction, resource::spend_transaction, &spend_property_fields::transaction, L"Transaction"},
    {spend_field::input, resource::spend_input, &spend_property_fields::input, L"Input"},
    {spend_field::amount, resource::spend_amount, &spend_property_fields::amount, L"Amount spent"},
    {spend_field::flags, resource::spend_flags, &spend_property_fields::flags, L"Flags"},
};

}  // namespace

// The folder is the one that a relative transaction name is resolved against during the check.
spend_properties_dlg::spend_properties_dlg(spend_property_fields fields, std::string folder, user_dialogs& ui)
    : dialog(dialog_resource(resource::spend_properties_dialog)),
      fields_(std::move(fields)),
      folder_(std::move(folder)),
      ui_(ui)
{
}

void spend_properties_dlg::dialog_initialisation()
{
    for (const field_control& c : controls)
        edit_control(items(), c.id).set_text(fields_.*c.text);
}

bool spend_properties_dlg::ok_allowed()
{
    // All controls are read before the check, because the fields depend on each other: an input,
    // for example, is wrong without a transaction.
    for (const field_control& c : controls)
        fields_.*c.text = edit_control(items(), c.id).text();
    checked_ = check_spend_properties(fields_, folder_);
    if (!checked_.wrong)
        return true;
    for (const field_control& c : controls) {
        // Each field has one row in the table, so a single message appears.
        if (c.which != *checked_.wrong)
            continue;
        ui_.message_box(this, std::wstring(c.label) + L": " + to_wide(checked_.problem), app_name,
                        message_box_buttons::ok, message_box_icon::warning);
        // Puts the user back in the field that the message was about.
        items().set_focus(c.id);
    }
    return false;
}

// Returns false for any id other than the three browse buttons, to show that the command was not
// handled here.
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

// Takes the id of the edit control to fill, not that of the button, and chooses the file type and
// title from it.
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
    // A bare name has no parent, so the request's folder is left as it was; "scripts/a.script"
    // starts the dialog in "scripts". Hex typed as a transaction has no separators and so sets no
    // folder either.
    if (current.has_parent_path())
        request.folder = current.parent_path().wstring();
    // With no file chosen, the control keeps its text.
    if (const auto chosen = ui_.choose_file(this, request))
        edit.set_text(*chosen);
}
