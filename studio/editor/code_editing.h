#pragma once

#include "toolkit/geometry.h"

#include <string>

class menu;
class multi_line;
class user_dialogs;
class window;

// The Edit menu and the context menu of views that edit code in a
// multi_line pane: the pane's editing commands, Find with Find Next and
// Find Previous, and Go to Line. Remembers what was last sought, for
// Find Next in any such view.
class code_editing {
public:
    // What the editor needs of the program around it: the window its
    // dialogs and menus belong to, and who shows them. Both must outlive
    // the object.
    code_editing(window& owner, user_dialogs& dialogs) : owner_(owner), dialogs_(dialogs) {}

    // Runs an Edit menu command on `pane`; false for any other command.
    bool command(int id, multi_line& pane);
    // Pops the editing menu up at `at`, its entries enabled as they apply
    // to `pane`, and runs the chosen entry.
    void context_menu(multi_line& pane, point at);
    // The Edit menu's entries are enabled while a code view is active.
    static void enable_menu(menu& bar, bool enabled);

private:
    void find(multi_line& pane);
    void find_again(multi_line& pane, bool forward);
    void go_to_line(multi_line& pane);

    window& owner_;
    user_dialogs& dialogs_;
    std::string sought_;
    bool match_case_ = false;
};
