#pragma once

#include "toolkit/menu.h"
#include "toolkit/message_target.h"

#include <memory>
#include <string>

// The text caret a window shows for the pane that has the keyboard focus.
struct caret_state {
    bool exists = false;
    bool visible = false;
    rect area;  // position and size in client coordinates
};

// One system window. Its client area forwards every notification to this
// object's operations. A window that was never created has no system
// window behind it: it keeps its caret, text and invalid area itself, so
// the panes drawn into it can be driven without a display.
class window : public message_target {
public:
    struct native;

    window();
    ~window() override;
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    // Creates the top-level system window with `title` and a client area of
    // `client_size`, and shows it. Calls on_create; a false result destroys
    // the window again and returns false.
    bool create_top_level(const std::wstring& title, extent client_size);
    bool has_system_window() const;
    native* system_window() const { return native_.get(); }
    // Used by the toolkit while a dialog of this object is on screen.
    void attach_system_window(std::unique_ptr<native> n);
    std::unique_ptr<native> detach_system_window();

    // The client area; for a window without a system window, the size last
    // given to set_client_size.
    rect rectangle() const override;
    void set_client_size(extent size);

    // The picture the desktop shows for the window: an image file, or one
    // embedded in the program (a path starting with ":").
    void set_icon(const std::string& path);

    std::wstring text() const;
    void set_text(const std::wstring& text);
    // Puts the window in the middle of the screen without resizing it.
    void centre_on_screen();
    // Restores the window when minimised and asks the desktop to raise it
    // and give it the keyboard focus.
    void bring_to_front();

    // Schedules `r` to be painted again. Without a system window the area
    // only accumulates, for callers that want to know what changed.
    void invalidate(const rect& r);
    void invalidate();
    rect invalid_area() const { return invalid_; }
    void validate() { invalid_ = {}; }

    // One caret per window, blinking while shown.
    void create_caret(int width, int height);
    void destroy_caret();
    void show_caret();
    void hide_caret();
    void set_caret_position(int x, int y);
    const caret_state& caret() const { return caret_; }

    // The menu bar. Its commands reach command(id, 0); the bar is read
    // again whenever a menu opens, and after redraw_menu_bar.
    void set_menu(std::shared_ptr<menu> bar);
    menu* main_menu() const { return menu_.get(); }
    void redraw_menu_bar();
    // Keys that stand for commands; they reach command(id, 1) before any
    // key notification.
    void set_accelerators(accelerator_table table) { accelerators_ = std::move(table); }
    const accelerator_table& accelerators() const { return accelerators_; }

    // Destroys the system window; destroy() is called on the way.
    void destroy_window();

private:
    void caret_changed(const rect& before);

    std::unique_ptr<native> native_;
    std::wstring text_;
    std::string icon_;
    extent client_size_;
    rect invalid_;
    caret_state caret_;
    std::shared_ptr<menu> menu_;
    accelerator_table accelerators_;
};

// Ends the event loop with `code` once the current notification returns.
void post_quit_message(int code);
