#pragma once

// Qt menus filled from the toolkit's menus; only the toolkit includes this.

#include "toolkit/menu.h"

#include <QMenu>

#include <functional>

// Replaces the entries of `target` with those of `source`; choosing one
// calls `chosen` with its command. Submenus are filled when they open.
void fill_menu(QMenu& target, const menu& source, const std::function<void(int)>& chosen);
