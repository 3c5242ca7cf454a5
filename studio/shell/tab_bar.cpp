/*
 * Keeps a record per open view in tabs_, with active_, hover_ and first_shown_ as indexes into it.
 * Label widths are cached in the records, and place_tabs turns them, through a fresh tab_layout,
 * into the rectangles that painting, invalidation and close-box tests read. Adding, closing,
 * moving or activating a tab therefore mends the indexes and places the tabs again before the
 * listener is told of the result. Painting only reads this state; the mouse and menu handlers find
 * the tab under the point and pass on to close, activate or scroll.
 */
#include "shell/tab_bar.h"

#include "resources/resource_ids.h"
#include "resources/drawing_resources.h"
#include "shell/view.h"
#include "toolkit/device_context.h"
#include "toolkit/menu.h"
#include "toolkit/user_dialogs.h"
#include "toolkit/window.h"

#include <algorithm>

namespace {

rect grown(const rect& r, int by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

}  // namespace

tab_bar::tab_bar(window& owner, events& listener, const drawing_resources& resources)
    : owner_(owner), listener_(listener), resources_(resources)
{
}

std::wstring tab_bar::label(const view& v)
{
    return v.may_have_changes() ? v.display_name() + L"*" : v.display_name();
}

void tab_bar::set_area(const rect& bar)
{
    // A narrower bar may leave the active tab outside the room, so the scroll position is worked
    // out again along with the places. No repaint is asked for here.
    area_ = bar;
    show_active();
}

void tab_bar::measure(tab& t) const
{
    // Has to run before the tab is placed, and again when its label changes, because layout reads
    // only this cached width. A label 60 wide gives a tab of 82.
    t.width = resources_.font_named("Tab").text_extent(label(*t.shown)).width + label_padding;
}

tab_layout tab_bar::layout() const
{
    // Built anew on each call, so it follows tabs_ at once, whereas the rectangles stored in the
    // tabs stay old until place_tabs runs.
    std::vector<int> widths;
    for (const tab& t : tabs_)
        widths.push_back(t.width);
    return tab_layout(area_, std::move(widths), first_shown_);
}

void tab_bar::place_tabs()
{
    const tab_layout l = layout();
    // The layout clamps the scroll position, for instance after tabs have closed or the bar has
    // widened. Its value is taken back so that both agree.
    first_shown_ = l.first();
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        tab& t = tabs_[i];
        t.area = l.tab_rect(i);
        // The box begins 16 before the tab's right edge and is 13 wide, which leaves 3 free: a tab
        // ending at 100 has its box from 84 to 97. A tab scrolled out of view gets an empty box.
        const int box_left = t.area.right - 16;
        const int box_top = t.area.top + 4;
        t.close = t.area.empty() ? rect{} : rect{box_left, box_top, box_left + close_box_size, box_top + close_box_size};
    }
}

bool tab_bar::show_active()
{
    // Two steps below can move the first tab: showing the active one, and the clamp in place_tabs.
    // Comparing after both reports either as a scroll.
    const std::size_t before = first_shown_;
    if (active_ != none)
        first_shown_ = layout().showing(active_);
    place_tabs();
    return first_shown_ != before;
}

void tab_bar::invalidate_tab(std::size_t index)
{
    // The test also stops none, the largest std::size_t, so callers may pass a previous or hovered
    // index unchecked.
    if (index < tabs_.size())
        owner_.invalidate(tabs_[index].area);
}

void tab_bar::invalidate_from(std::size_t first)
{
    // If there is no such tab, or it is scrolled out of view, the whole bar is invalidated. The
    // extra row at the bottom takes in the line that paint draws at area_.bottom.
    const int left = first < tabs_.size() && !tabs_[first].area.empty() ? tabs_[first].area.left : area_.left;
    // The whole bar height: the active tab's strip runs along its bottom.
    owner_.invalidate({left, area_.top, area_.right, area_.bottom + 1});
}

void tab_bar::add(std::shared_ptr<view> v)
{
    const std::size_t at = active_ == none ? 0 : active_ + 1;
    const auto placed = tabs_.insert(tabs_.begin() + static_cast<std::ptrdiff_t>(at), {std::move(v), 0, {}, {}});
    // The tab goes in with width 0, so it must be measured before show_active lays the tabs out.
    measure(*placed);
    // The old active tab lies left of `at`, so its index is still right after the insertion.
    const std::size_t previous = active_;
    // A hovered tab at or right of the insertion moves up by one: with tab 1 active the new tab is
    // 2, and a hover on 2 becomes 3.
    if (hover_ != none && hover_ >= at)
        ++hover_;
    active_ = at;
    // A scroll moves all the tabs in view; without one, only those from the new tab on have moved.
    invalidate_from(show_active() ? first_shown_ : at);
    // The tab that was active stands left of the new one, outside that area.
    invalidate_tab(previous);
    listener_.tabs_changed();
    listener_.activated(previous, *placed->shown);
}

bool tab_bar::close(std::size_t index)
{
    if (index >= tabs_.size())
        return false;
    // This shared pointer keeps the view alive after its tab is erased, so that removed can still
    // be given it.
    const std::shared_ptr<view> closing = tabs_[index].shown;
    if (!listener_.may_close(*closing))
        return false;
    // may_close may have saved the view, so find its tab again.
    index = index_of(*closing);
    if (index == none)
        return false;
    const rect gone = tabs_[index].area;
    tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(index));
    // Mends an index after the erase: closing tab 1 turns 3 into 2, leaves 0 alone and turns 1
    // into none. An index that is none already must be left out, or it would be counted down as a
    // large number.
    const auto shift = [index](std::size_t& i) {
        if (i == index)
            i = none;
        else if (i != none && i > index)
            --i;
    };
    // Noted before the shift, which sets active_ to none if the active tab is the one that closes.
    const bool was_active = active_ == index;
    shift(active_);
    shift(hover_);
    if (hover_ == none)
        over_close_ = false;
    const bool scrolled = show_active();
    // If the active tab closed, the listener hears of it while no tab is active, and the activate
    // below then reports none as the previous tab.
    listener_.removed(*closing);
    owner_.invalidate({scrolled || gone.empty() ? area_.left : gone.left, area_.top, area_.right, area_.bottom + 1});
    // Closing tab 3 activates 2; closing tab 0 activates the tab that has just become 0. After the
    // last tab closes, active_ stays none.
    if (was_active && !tabs_.empty())
        activate(index == 0 ? 0 : index - 1);
    return true;
}

void tab_bar::activate(std::size_t index)
{
    // Choosing the active tab again raises no second event.
    if (index >= tabs_.size() || index == active_)
        return;
    const std::size_t previous = active_;
    active_ = index;
    if (show_active())
        invalidate_from(first_shown_);
    invalidate_tab(previous);
    invalidate_tab(index);
    // The strip under the active tab spans the bar.
    owner_.invalidate({area_.left, area_.bottom - 2, area_.right, area_.bottom});
    listener_.activated(previous, *tabs_[index].shown);
}

void tab_bar::move_to_front(std::size_t index)
{
    if (index >= tabs_.size())
        return;
    if (index != 0) {
        // Rotating by one keeps the order of the tabs passed over: A B C D with index 2 becomes C
        // A B D.
        std::rotate(tabs_.begin(), tabs_.begin() + static_cast<std::ptrdiff_t>(index),
                     tabs_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
        // The indexes follow the rotation: for index 2, 2 becomes 0, while 0 and 1 become 1 and 2,
        // and 3 stays.
        const auto moved = [index](std::size_t& i) {
            if (i == index)
                i = 0;
            else if (i != none && i < index)
                ++i;
        };
        moved(active_);
        moved(hover_);
        place_tabs();
        invalidate_from(0);
        listener_.tabs_changed();
    }
    activate(0);
}

void tab_bar::clear()
{
    tabs_.clear();
    active_ = none;
    hover_ = none;
    first_shown_ = 0;
    over_close_ = false;
    // With no tabs left this covers the whole bar.
    invalidate_from(0);
}

void tab_bar::refresh(const view& v)
{
    const std::size_t index = index_of(v);
    if (index == none)
        return;
    invalidate_from(index);  // the old extent
    measure(tabs_[index]);
    // A new width also shifts the tabs to the right of this one, so invalidating this tab alone
    // would leave them stale.
    invalidate_from(show_active() ? first_shown_ : index);
}

std::size_t tab_bar::index_of(const view& v) const
{
    // Compares addresses, so a view is found only by the very object its tab holds.
    const auto it = std::find_if(tabs_.begin(), tabs_.end(), [&v](const tab& t) { return t.shown.get() == &v; });
    return it == tabs_.end() ? none : static_cast<std::size_t>(it - tabs_.begin());
}

std::optional<std::size_t> tab_bar::hit_test(point p) const
{
    const tab_layout::hit hit = layout().hit_test(p);
    // A scroll arrow counts as no tab here; left_click asks the layout itself to tell them apart.
    if (hit.where != tab_layout::part::tab)
        return std::nullopt;
    return hit.index;
}

void tab_bar::left_click(point p)
{
    const tab_layout::hit hit = layout().hit_test(p);
    switch (hit.where) {
    case tab_layout::part::scroll_back: scroll(-1); break;
    case tab_layout::part::scroll_forward: scroll(1); break;
    case tab_layout::part::tab:
        if (tabs_[hit.index].close.contains(p))
            close(hit.index);
        else
            activate(hit.index);
        break;
    case tab_layout::part::none: break;
    }
}

void tab_bar::scroll(int steps)
{
    const std::size_t first = layout().scrolled(steps);
    if (first == first_shown_)
        return;
    first_shown_ = first;
    // show_active would scroll straight back to the active tab, so the tabs are only placed. The
    // active tab may thus be out of view until show_active next runs.
    place_tabs();
    invalidate_from(first_shown_);
}

void tab_bar::mouse_wheel(int delta)
{
    // One tab per call, whatever the size of `delta`.
    if (delta != 0)
        scroll(delta > 0 ? -1 : 1);
}

std::wstring tab_bar::tooltip(point p) const
{
    const auto hit = hit_test(p);
    return hit ? tabs_[*hit].shown->name() : std::wstring();
}

bool tab_bar::context_menu(point p, user_dialogs& ui, const menu& tab_menu)
{
    const auto hit = hit_test(p);
    if (!hit)
        return false;
    // Held by pointer and not by index, since the tabs may change while the menu is up. If the tab
    // has gone by then, index_of gives none and close does nothing.
    const std::shared_ptr<view> target = tabs_[*hit].shown;
    const menu* popup = tab_menu.submenu(0);
    switch (ui.track_popup_menu(&owner_, popup ? *popup : tab_menu, p.x, p.y)) {
    case resource::command::save_file: listener_.save_requested(*target); break;
    case resource::command::close_tab: close(index_of(*target)); break;
    default: break;
    }
    return true;
}

void tab_bar::mouse_move(point p)
{
    const auto hit = hit_test(p);
    if (!hit) {
        if (hover_ != none) {
            const std::size_t old = hover_;
            hover_ = none;
            over_close_ = false;
            invalidate_tab(old);
        }
        return;
    }
    // When the pointer goes from one tab to another, hover_ still names the old one here. Its
    // close box needs no call of its own, as the whole old tab is invalidated below.
    const bool over = tabs_[*hit].close.contains(p);
    if (over != over_close_) {
        over_close_ = over;
        // One pixel wider on each side, because the frame drawn under the pointer reaches that far
        // beyond the box.
        owner_.invalidate(grown(tabs_[*hit].close, 1));
    }
    if (*hit != hover_) {
        invalidate_tab(hover_);
        invalidate_tab(*hit);
        hover_ = *hit;
    }
}

void tab_bar::paint(device_context& dc) const
{
    // Stops 2 short of the bottom, where the tabs end too. Those rows belong to the strip, which
    // has the active tab's colour and so joins up with it.
    dc.fill_rect({area_.left, area_.top, area_.right, area_.bottom - 2}, resources_.brush_named("DkBlue"));
    dc.select_pen(resources_.pen_named("CardEdge"));
    dc.move_to(area_.left, area_.bottom);
    dc.line_to(area_.right, area_.bottom);
    if (active_ != none)
        dc.fill_rect({area_.left, area_.bottom - 2, area_.right, area_.bottom}, resources_.brush_named("Khaki"));

    dc.select_font(resources_.font_named("Tab"));
    dc.set_background_transparent(true);
    const tab_layout l = layout();
    for (std::size_t i = first_shown_; i < tabs_.size(); ++i) {
        const tab& t = tabs_[i];
        if (t.area.left >= l.tabs_end())
            break;  // the rest lie beyond the window's edge
        const bool active = i == active_;
        const bool hovered = i == hover_;
        dc.fill_rect(t.area, resources_.brush_named(active ? "Khaki" : hovered ? "LtBlue" : "DkBlue"));
        dc.set_text_colour(active ? rgb(0, 0, 0) : rgb(255, 255, 255));
        dc.text_out(t.area.left + 2, t.area.top + 2, label(*t.shown));
        if (active || hovered)
            paint_close_box(dc, t.close, active, hovered && over_close_);
    }
    // Painted last: they cover a tab cut off at the end of the tabs' room.
    paint_arrow(dc, l, tab_layout::part::scroll_back);
    paint_arrow(dc, l, tab_layout::part::scroll_forward);
}

void tab_bar::paint_arrow(device_context& dc, const tab_layout& l, tab_layout::part which) const
{
    const rect box = l.arrow(which);
    if (box.empty())
        return;
    const bool back = which == tab_layout::part::scroll_back;
    // An arrow that cannot scroll any further is drawn dim.
    const bool can_scroll = l.scrolled(back ? -1 : 1) != l.first();
    dc.fill_rect(box, resources_.brush_named("LtBlue"));
    dc.select_pen(resources_.pen_named(can_scroll ? "Tab.Arrow" : "Tab.Arrow.Dim"));
    // A triangle of vertical strokes pointing left or right.
    const int mid = (box.top + box.bottom) / 2;
    // For a box from 100 to 116 the back arrow has its tip at 104 and strokes up to 108; the
    // forward arrow has its tip at 111 and strokes down to 107. Each stroke reaches one further up
    // and down than the last.
    const int tip = back ? box.left + 4 : box.right - 5;
    for (int k = 0; k < 5; ++k) {
        const int x = back ? tip + k : tip - k;
        dc.move_to(x, mid - k);
        dc.line_to(x, mid + k + 1);
    }
}

void tab_bar::paint_close_box(device_context& dc, const rect& box, bool active, bool pointer_over) const
{
    const int x = box.left;
    const int y = box.top;
    if (pointer_over) {
        dc.select_pen(resources_.pen_named("CardEdge"));
        dc.rectangle({x - 1, y - 1, x + 14, y + 14}, resources_.brush_named("White"));
    }
    const char* first = pointer_over ? "Tab.X.MouseOver.Pen1" : active ? "Tab.X.Active.Pen1" : "Tab.X.Pen1";
    const char* second = pointer_over ? "Tab.X.MouseOver.Pen2" : active ? "Tab.X.Active.Pen2" : "Tab.X.Pen2";
    const auto line = [&dc](int x0, int y0, int x1, int y1) {
        dc.move_to(x0, y0);
        dc.line_to(x1, y1);
    };
    // The first pen draws each diagonal twice, 2 apart. The second pen must come after it, as it
    // fills the gap between them.
    dc.select_pen(resources_.pen_named(first));
    for (int k : {0, 2}) {
        line(x + 2 + k, y + 2, x + 10 + k, y + 10);
        line(x + 9 + k, y + 2, x + 1 + k, y + 10);
    }
    dc.select_pen(resources_.pen_named(second));
    line(x + 3, y + 2, x + 11, y + 10);
    line(x + 10, y + 2, x + 2, y + 10);
}
