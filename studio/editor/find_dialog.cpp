/*
 * Puts the search text and case setting into the controls at the start and reads them back on OK.
 */
#include "editor/find_dialog.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"

find_dialog::find_dialog(std::wstring sought, bool match_case)
    : dialog(dialog_resource(resource::find_dialog)), sought_(std::move(sought)), match_case_(match_case)
{
}

void find_dialog::dialog_initialisation()
{
    edit_control(items(), resource::find_text).set_text(sought_);
    items().set_checked(resource::find_match_case, match_case_);
    items().set_focus(resource::find_text);
}

bool find_dialog::ok_allowed()
{
    // Only an empty field is refused; a single space can be sought.
    return !edit_control(items(), resource::find_text).text().empty();
}

void find_dialog::on_ok()
{
    sought_ = edit_control(items(), resource::find_text).text();
    match_case_ = items().checked(resource::find_match_case);
}
