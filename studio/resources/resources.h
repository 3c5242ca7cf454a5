#pragma once

#include "toolkit/dialog_template.h"
#include "toolkit/drawing.h"
#include "toolkit/menu.h"

#include <memory>

#include <string>

// The studio's resource tables, looked up by the identifiers of
// resource_ids.h. An unknown identifier throws std::out_of_range.
const std::wstring& load_string(int id);
const dialog_template& dialog_resource(int id);
// A fresh copy each time: the caller may change its menu.
std::shared_ptr<menu> load_menu(int id);
const accelerator_table& accelerator_resource(int id);
// Where the toolkit finds an icon among the program's embedded files.
const std::string& icon_path(int id);
// Built on first use; REQUIRES a running application (fonts and images).
const bitmap& bitmap_resource(int id);
