#pragma once

#include "toolkit/geometry.h"

#include <string>
#include <vector>

// A dialog as stored in the resources. Positions are in dialog units: a
// quarter of the dialog font's average character width across, an eighth
// of its height down, so the layout scales with the font.
enum class control_kind {
    label,
    edit,
    push_button,
    default_button,
    check_box,
    dropdown_list,
    list_box,
};

enum control_style : unsigned {
    style_none = 0,
    style_disabled = 1,
    style_sorted = 2,  // lists keep their entries in order
};

constexpr int static_control_id = -1;

struct control_template {
    control_kind kind;
    int id;
    std::wstring text;
    rect area;
    unsigned style = style_none;
};

struct dialog_template {
    int id;
    std::wstring title;
    extent size;
    std::wstring font_face;
    int font_points;
    std::vector<control_template> controls;
};
