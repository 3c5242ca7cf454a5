/*
 * Plays the user by giving each question the front answer from the queue of its kind. Messages,
 * file dialogs and pop-ups are recorded before the queue is looked at, so a question that throws
 * for want of an answer still appears in the record. A dialog's answer is a function, run between
 * begin and finish on a state object built from the dialog's resource.
 */
#include "toolkit/scripted_dialogs.h"

#include "toolkit/dialog_state.h"
#include "toolkit/text.h"

#include <stdexcept>

message_box_answer scripted_dialogs::message_box(window* owner, const std::wstring& text, const std::wstring& caption,
                                                 message_box_buttons buttons, message_box_icon icon)
{
    shown_messages_.push_back({text, caption, buttons, icon, owner});
    // A queued answer is used even for a box with only OK; the default applies when the queue is
    // empty.
    if (messages_.empty()) {
        if (buttons == message_box_buttons::ok)
            return message_box_answer::ok;
        throw std::logic_error("no answer scripted for the question: " + to_narrow(text));
    }
    const message_box_answer answer = messages_.front();
    messages_.pop_front();
    return answer;
}

std::optional<std::wstring> scripted_dialogs::choose_file(window* owner, const file_dialog_request& request)
{
    shown_file_dialogs_.push_back({request, owner});
    if (files_.empty())
        throw std::logic_error("no answer scripted for a file dialog: " + to_narrow(request.title));
    auto answer = std::move(files_.front());
    files_.pop_front();
    return answer;
}

int scripted_dialogs::run_modal(dialog& d, window*)
{
    if (dialogs_.empty())
        throw std::logic_error("no answer scripted for dialog " + std::to_string(d.resource().id));
    // Taken off the queue before it runs, so a script that opens another dialog gets the next one.
    const dialog_script script = std::move(dialogs_.front());
    dialogs_.pop_front();
    dialog_state controls(d.resource());
    d.begin(controls);
    try {
        script(d, controls);
    } catch (...) {
        // Pairs finish with begin when the script throws too, then lets the exception reach the
        // test.
        d.finish();
        throw;
    }
    d.finish();
    if (!d.ended())
        throw std::logic_error("the script left dialog " + std::to_string(d.resource().id) + " open");
    return d.result();
}

int scripted_dialogs::track_popup_menu(window*, const menu& m, int x, int y)
{
    shown_popups_.push_back({m, x, y});
    if (popups_.empty())
        throw std::logic_error("no answer scripted for a pop-up menu");
    const int command = popups_.front();
    popups_.pop_front();
    return command;
}
