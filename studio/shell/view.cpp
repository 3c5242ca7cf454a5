/*
 * Keeps a view's name, rectangle and unsaved-changes flag, and passes their effects to the host. A
 * new rectangle is stored before the repaint is asked for, so the owner window invalidates the new
 * area.
 */
#include "shell/view.h"

#include "shell/view_host.h"
#include "toolkit/window.h"

view::view(view_host& host, std::wstring name, std::wstring type)
    : host_(host), name_(std::move(name)), type_(std::move(type))
{
}

std::wstring view::display_name() const
{
    return display_name_of(name_);
}

void view::set_may_have_changes(bool changed)
{
    if (changed == may_have_changes_)
        return;
    may_have_changes_ = changed;
    host_.changes_flag_changed(*this);
}

void view::mark_saved()
{
    set_may_have_changes(false);
    saved();
}

void view::invalidate()
{
    host_.owner().invalidate(rect_);
}

void view::set_rect(const rect& r)
{
    rect_ = r;
    invalidate();
}

point view::context_menu_point() const
{
    const caret_state& caret = host_.owner().caret();
    // The caret belongs to the owner window and may stand in another pane, so it counts only
    // inside this view. Its bottom edge is returned to open the menu below the text.
    if (caret.exists && rect_.contains({caret.area.left, caret.area.top}))
        return {caret.area.left, caret.area.bottom};
    return {rect_.left + 8, rect_.top + 8};
}

std::wstring display_name_of(const std::wstring& path)
{
    const auto slash = path.find_last_of(L"/\\");
    // "a/b.txt" has its slash at 1 and gives "b.txt".
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
