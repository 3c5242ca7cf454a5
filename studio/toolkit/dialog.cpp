/*
 * Carries a dialog through its time on screen: begin attaches the controls, press turns commands
 * into handler calls and a result, and finish detaches the controls, after which items throws.
 */
#include "toolkit/dialog.h"

#include <stdexcept>

void dialog::begin(dialog_items& controls)
{
    items_ = &controls;
    ended_ = false;
    result_ = 0;
    // Comes last so that the set-up can already use items or end the dialog.
    dialog_initialisation();
}

bool dialog::press(int id, int code)
{
    if (id == dialog_ok) {
        if (!ok_allowed())
            return true;
        on_ok();
        end(dialog_ok);
    } else if (id == dialog_cancel) {
        on_cancel();
        end(dialog_cancel);
    } else {
        return command(id, code);
    }
    return true;
}

void dialog::finish()
{
    items_ = nullptr;
}

void dialog::end(int result)
{
    ended_ = true;
    result_ = result;
}

dialog_items& dialog::items() const
{
    if (!items_)
        throw std::logic_error("dialog controls used while the dialog is not shown");
    return *items_;
}
