#pragma once

#include "toolkit/dialog.h"
#include "toolkit/menu.h"
#include "toolkit/user_dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Answers the studio's questions from a script, for tests. Each kind of
// question takes the next queued answer of its kind; a question with no
// answer queued throws std::logic_error, except a message box that only
// offers OK, which is answered OK. Every question is recorded.
class scripted_dialogs : public user_dialogs {
public:
    struct shown_message {
        std::wstring text;
        std::wstring caption;
        message_box_buttons buttons;
        message_box_icon icon;
        window* owner;
    };
    struct shown_file_dialog {
        file_dialog_request request;
        window* owner;
    };
    // Acts as the user on a dialog on screen: reads and fills its controls
    // and presses its buttons. It must end the dialog.
    using dialog_script = std::function<void(dialog& d, dialog_items& controls)>;

    void answer_message(message_box_answer answer) { messages_.push_back(answer); }
    void answer_file(std::optional<std::wstring> path) { files_.push_back(std::move(path)); }
    void answer_dialog(dialog_script script) { dialogs_.push_back(std::move(script)); }
    // The command chosen from the next pop-up menu; 0 dismisses it.
    void answer_popup(int command) { popups_.push_back(command); }

    const std::vector<shown_message>& messages() const { return shown_messages_; }
    const std::vector<shown_file_dialog>& file_dialogs() const { return shown_file_dialogs_; }
    // Copies of the pop-up menus shown, with where they were shown.
    struct shown_popup {
        menu items;
        int x;
        int y;
    };
    const std::vector<shown_popup>& popups() const { return shown_popups_; }
    bool all_answers_used() const { return messages_.empty() && files_.empty() && dialogs_.empty() && popups_.empty(); }

    message_box_answer message_box(window* owner, const std::wstring& text, const std::wstring& caption,
                                   message_box_buttons buttons, message_box_icon icon) override;
    std::optional<std::wstring> choose_file(window* owner, const file_dialog_request& request) override;
    int run_modal(dialog& d, window* owner) override;
    int track_popup_menu(window* owner, const menu& m, int x, int y) override;

private:
    std::deque<message_box_answer> messages_;
    std::deque<std::optional<std::wstring>> files_;
    std::deque<dialog_script> dialogs_;
    std::deque<int> popups_;
    std::vector<shown_message> shown_messages_;
    std::vector<shown_file_dialog> shown_file_dialogs_;
    std::vector<shown_popup> shown_popups_;
};
