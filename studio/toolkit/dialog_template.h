#pragma once

#include "toolkit/geometry.h"

#include <string>
#include <vector>

// A dialog as stored in the resources. Positions are in dialog units: a
// quarter of the dialog font's average character width across, an eighth
// of its height down, so the layout scales with the font. A form dialog
// ignores the positions and lets the platform lay it out (see
// dialog_layout).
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
    style_digits = 4,  // an edit field that takes decimal digits only
    // An edit field for a secret: its text shows as dots and is neither
    // copied nor dragged out while it does (see dialog_items::set_masked).
    style_secret = 8,
    // An edit field whose text can be selected and copied but not changed.
    style_read_only = 16,
};

// How the controls are placed on screen.
enum class dialog_layout {
    // At the areas of their templates.
    fixed,
    // In template order, top to bottom: a static label followed by a field
    // (a control with an identifier that is not a button) makes one row
    // with the label on the left, and a push button right after that field
    // (not OK or Cancel) stands at its right; any other label spans a row;
    // other buttons line up at the bottom right. A control's area only gives
    // its least width.
    form,
    // A list on the left, filling the height; the buttons in template order
    // in a column at its right, OK at the bottom. Areas give least sizes.
    list_and_buttons,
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
    dialog_layout layout = dialog_layout::fixed;
};
