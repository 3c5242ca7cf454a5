/*
 * Moves the keyboard focus between listed panes on clicks, and parks it while the window itself is
 * without focus. Losing the window's focus moves the focused pane to `restore_`, from which
 * regaining it brings the pane back.
 */
#include "shell/focus_tracker.h"

#include "toolkit/message_target.h"

#include <algorithm>

namespace {

bool holds(const rect& r, point p)
{
    // Panes at x 0 to 100 and 100 to 200 both hold x = 100; the one added first wins.
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

void focus_tracker::add(message_target& pane)
{
    if (!listed(&pane))
        panes_.push_back(&pane);
}

void focus_tracker::remove(message_target& pane)
{
    std::erase(panes_, &pane);
    if (focused_ == &pane)
        focused_ = nullptr;
    if (restore_ == &pane)
        restore_ = nullptr;
}

bool focus_tracker::listed(const message_target* pane) const
{
    return std::find(panes_.begin(), panes_.end(), pane) != panes_.end();
}

void focus_tracker::click_at(point p)
{
    const auto hit = std::find_if(panes_.begin(), panes_.end(),
                                  [p](const message_target* pane) { return holds(pane->rectangle(), p); });
    if (hit == panes_.end()) {
        if (focused_)
            focused_->kill_focus(nullptr);
        focused_ = nullptr;
        return;
    }
    message_target* next = *hit;
    // A repeated click sends no messages.
    if (next == focused_)
        return;
    message_target* previous = focused_;
    // The old pane is told before the new one, and `focused_` changes in between.
    if (previous)
        previous->kill_focus(next);
    focused_ = next;
    next->set_focus(previous);
}

void focus_tracker::window_lost_focus(message_target* next)
{
    restore_ = focused_;
    if (focused_)
        focused_->kill_focus(next);
    focused_ = nullptr;
}

void focus_tracker::window_got_focus(message_target* previous)
{
    if (!restore_ || !listed(restore_))
        return;
    focused_ = restore_;
    focused_->set_focus(previous);
}
