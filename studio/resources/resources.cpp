#include "resources/resources.h"

#include "resources/resource_ids.h"

#include <map>
#include <stdexcept>

namespace {

const std::map<int, std::wstring>& string_table()
{
    static const std::map<int, std::wstring> table{
        {resource::window_title, L"Tessel Studio"},
        {resource::window_class, L"Tessel Studio"},
    };
    return table;
}

dialog_template make_settings_dialog()
{
    using namespace resource;
    return {
        settings_dialog,
        L"Settings",
        {309, 176},
        L"MS Shell Dlg",
        8,
        {
            {control_kind::label, static_control_id, L"Repository:", {7, 10, 55, 18}},
            {control_kind::edit, settings_repository, L"", {58, 8, 278, 22}},
            {control_kind::push_button, settings_browse, L"...", {282, 8, 302, 22}},
            {control_kind::check_box, settings_save_script_text, L"Save script text", {58, 30, 200, 40}, style_disabled},
            {control_kind::check_box, settings_show_pushdata, L"Show PUSHDATA", {58, 44, 200, 54}, style_disabled},
            {control_kind::label, static_control_id, L"Script Flags:", {7, 62, 55, 70}},
            // A drop-down list's area is its closed box.
            {control_kind::dropdown_list, settings_script_flags, L"", {58, 60, 178, 74},
             style_disabled | style_sorted},
            {control_kind::default_button, 1, L"OK", {198, 155, 248, 169}},
            {control_kind::push_button, 2, L"Cancel", {252, 155, 302, 169}},
        },
    };
}

// 14 x 14: a red dot with a dark rim on white, white being transparent.
bitmap make_breakpoint_bitmap()
{
    return bitmap(
        {
            "wwwwwwwwwwwwww",
            "wwwwwddddwwwww",
            "wwwddrrrrddwww",
            "wwdrrrrrrrrdww",
            "wwdrrhhrrrrdww",
            "wdrrhhrrrrrrdw",
            "wdrrhrrrrrrrdw",
            "wdrrrrrrrrrrdw",
            "wdrrrrrrrrrrdw",
            "wwdrrrrrrrrdww",
            "wwdrrrrrrrrdww",
            "wwwddrrrrddwww",
            "wwwwwddddwwwww",
            "wwwwwwwwwwwwww",
        },
        {{'w', rgb(255, 255, 255)}, {'d', rgb(128, 0, 0)}, {'r', rgb(220, 20, 20)}, {'h', rgb(255, 140, 140)}});
}

// 12 x 11: a yellow arrow pointing right with a dark outline.
bitmap make_current_line_bitmap()
{
    return bitmap(
        {
            "wwwwwwkwwwww",
            "wwwwwwkkwwww",
            "wwwwwwkykwww",
            "kkkkkkkyykww",
            "kyyyyyyyyykw",
            "kyyyyyyyyyyk",
            "kyyyyyyyyykw",
            "kkkkkkkyykww",
            "wwwwwwkykwww",
            "wwwwwwkkwwww",
            "wwwwwwkwwwww",
        },
        {{'w', rgb(255, 255, 255)}, {'k', rgb(64, 64, 0)}, {'y', rgb(255, 221, 0)}});
}

}  // namespace

const std::wstring& load_string(int id)
{
    return string_table().at(id);
}

const dialog_template& dialog_resource(int id)
{
    static const std::map<int, dialog_template> table{{resource::settings_dialog, make_settings_dialog()}};
    return table.at(id);
}

const bitmap& bitmap_resource(int id)
{
    static const std::map<int, bitmap> table{
        {resource::breakpoint_bitmap, make_breakpoint_bitmap()},
        {resource::current_line_bitmap, make_current_line_bitmap()},
    };
    return table.at(id);
}
