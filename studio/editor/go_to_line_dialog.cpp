/*
 * Shows the current line number and takes the typed one only if it is a line of the document.
 */
#include "editor/go_to_line_dialog.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <string>

go_to_line_dialog::go_to_line_dialog(int current, int line_count)
    : dialog(dialog_resource(resource::go_to_line_dialog)), current_(current), line_count_(line_count)
{
}

void go_to_line_dialog::dialog_initialisation()
{
    edit_control(items(), resource::go_to_line_number).set_text(std::to_wstring(current_));
    items().set_focus(resource::go_to_line_number);
}

std::optional<int> go_to_line_dialog::typed_line() const
{
    const std::wstring text = edit_control(items(), resource::go_to_line_number).text();
    // Digits alone rule out signs and spaces, and nine of them at most, up to 999999999, keep stoi
    // from overflowing.
    if (text.empty() || text.size() > 9 || text.find_first_not_of(L"0123456789") != std::wstring::npos)
        return std::nullopt;
    const int number = std::stoi(text);
    if (number < 1 || number > line_count_)
        return std::nullopt;
    return number;
}

bool go_to_line_dialog::ok_allowed()
{
    // Kept here for line(); a refused entry leaves it empty.
    line_ = typed_line();
    return line_.has_value();
}
