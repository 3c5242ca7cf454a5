#pragma once

#include "toolkit/geometry.h"
#include "toolkit/keys.h"

#include <string>

class device_context;
class scroll_bar;

// The receiver of window notifications: a system window, or a windowless
// pane that its owner window forwards them to. Every operation reports
// whether it handled the notification; the defaults handle nothing, so the
// owner falls back to the platform's default behaviour.
class message_target {
public:
    virtual ~message_target() = default;

    // The area the target occupies in its window's client coordinates.
    virtual rect rectangle() const { return {}; }

    virtual bool on_create() { return true; }
    virtual void dialog_initialisation() {}
    virtual bool erase_background() { return false; }
    virtual int dialog_code() { return 0; }
    virtual bool right_button_down(int /*x*/, int /*y*/) { return false; }
    virtual bool right_button_up(int /*x*/, int /*y*/) { return false; }
    virtual bool left_button_down(int /*x*/, int /*y*/) { return false; }
    virtual bool left_button_up(int /*x*/, int /*y*/) { return false; }
    virtual bool mouse_move(int /*x*/, int /*y*/) { return false; }
    virtual bool mouse_hover(key_modifiers /*keys*/, int /*x*/, int /*y*/) { return false; }
    virtual void control_changed() {}
    virtual bool control_notification(message_target* /*control*/, int /*code*/) { return false; }
    virtual bool notify(int /*control_id*/, int /*code*/) { return false; }
    virtual bool context_menu(int /*x*/, int /*y*/) { return false; }
    // The tooltip for the pointer resting at (x, y); empty for none.
    virtual std::wstring tooltip(int /*x*/, int /*y*/) { return {}; }
    virtual bool timer(int /*id*/) { return false; }
    virtual bool size(int /*width*/, int /*height*/) { return false; }
    // Paints the target into `dc`; only the toolkit's paint pass calls it for
    // a window, while a pane is painted by its owner.
    virtual bool paint(device_context& /*dc*/) { return false; }
    virtual bool key_down(vkey /*key*/, key_modifiers /*modifiers*/) { return false; }
    virtual bool character(char32_t /*code*/, key_modifiers /*modifiers*/) { return false; }
    virtual bool set_focus(message_target* /*previous*/) { return false; }
    virtual bool kill_focus(message_target* /*next*/) { return false; }
    virtual bool vertical_scroll(scroll_request /*request*/, int /*position*/, scroll_bar* /*bar*/) { return false; }
    virtual bool horizontal_scroll(scroll_request /*request*/, int /*position*/, scroll_bar* /*bar*/) { return false; }
    // Wheel turns in 1/120 of a notch; positive away from the user.
    virtual bool mouse_wheel(int /*delta*/, int /*x*/, int /*y*/) { return false; }
    virtual void destroy() {}
    virtual bool command(int /*id*/, int /*code*/) { return false; }
    virtual bool control_command(int /*id*/, int /*code*/, message_target* /*control*/) { return false; }
    // `code` is a system_command_code; returning false lets the default act.
    virtual bool system_command(int /*code*/) { return false; }
};

enum system_command_code : int {
    sc_close = 0xF060,
};
