#pragma once

#include <optional>
#include <string>
#include <vector>

class dialog;
class menu;
class window;

// `yes_no_default_no` is a Yes/No question whose Enter answers No: for
// questions where Yes gives something away.
enum class message_box_buttons { ok, ok_cancel, yes_no, yes_no_default_no, yes_no_cancel };
enum class message_box_icon { none, information, warning, error, question };
enum class message_box_answer { ok = 1, cancel = 2, yes = 6, no = 7 };

struct file_type {
    std::wstring description;
    std::wstring pattern;  // e.g. "*.script"
    friend bool operator==(const file_type&, const file_type&) = default;
};

enum file_dialog_option : unsigned {
    path_must_exist = 1,
    file_must_exist = 2,
    no_validate = 4,     // the chosen name is returned unchecked
    pick_folders = 8,    // an open dialog that chooses a folder
};

struct file_dialog_request {
    enum class mode { open, save };
    mode kind = mode::open;
    std::vector<file_type> file_types;
    int initial_type = 1;  // 1-based index into file_types
    std::wstring title;
    std::wstring confirm_label;
    std::wstring folder;   // where the dialog starts; empty for its default
    unsigned options = 0;
};

// Everything the studio asks of the user. The program answers with real
// dialogs; a test answers from a script. Every call is modal and returns
// what the user chose.
class user_dialogs {
public:
    virtual ~user_dialogs() = default;

    virtual message_box_answer message_box(window* owner, const std::wstring& text, const std::wstring& caption,
                                           message_box_buttons buttons,
                                           message_box_icon icon = message_box_icon::none) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::wstring> choose_file(window* owner, const file_dialog_request& request) = 0;
    // Shows `d` until it ends; returns its result (dialog_ok, dialog_cancel
    // or what the dialog ended with).
    virtual int run_modal(dialog& d, window* owner) = 0;
    // Pops `m` up at (x, y) of the owner's client area; returns the chosen
    // command, 0 when the user chose none.
    virtual int track_popup_menu(window* owner, const menu& m, int x, int y) = 0;
};

// The real dialogs of the desktop.
user_dialogs& desktop_dialogs();
