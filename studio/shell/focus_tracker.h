#pragma once

#include "toolkit/geometry.h"

#include <vector>

class message_target;

// Which windowless pane has the keyboard focus. The main window owns the
// system focus; panes get theirs from clicks and are told through their
// set_focus and kill_focus operations.
class focus_tracker {
public:
    // Panes take the focus in the order they were added.
    void add(message_target& pane);
    // A pane that leaves no longer holds or gets back the focus; it is not
    // told anything.
    void remove(message_target& pane);

    // A click at `p`: the first pane whose rectangle holds it, edges
    // included, takes the focus. A click on no pane takes the focus from
    // the focused pane, and a later click on that pane gives it back (with
    // its caret).
    void click_at(point p);
    // The main window lost the system focus to `next` (null when unknown).
    void window_lost_focus(message_target* next);
    // The main window got the system focus back from `previous`.
    void window_got_focus(message_target* previous);

    message_target* focused() const { return focused_; }
    bool empty() const { return panes_.empty(); }

private:
    bool listed(const message_target* pane) const;

    std::vector<message_target*> panes_;
    message_target* focused_ = nullptr;
    message_target* restore_ = nullptr;
};
