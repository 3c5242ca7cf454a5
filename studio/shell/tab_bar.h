#pragma once

#include "shell/tab_layout.h"
#include "toolkit/geometry.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

class device_context;
class drawing_resources;
class menu;
class user_dialogs;
class view;
class window;

// One tab per open view across the top of the main window, a new one right
// of the active one. The bar paints its tabs, tracks the pointer over them,
// scrolls them when they do not fit (the active tab always in view) and
// raises events; the main window decides what activating, saving and
// closing mean. tab_layout does the arithmetic.
class tab_bar {
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    class events {
    public:
        virtual ~events() = default;
        // Tabs were added, removed or reordered.
        virtual void tabs_changed() = 0;
        // Tab `v` became the active one; `previous` may be none.
        virtual void activated(std::size_t previous, view& v) = 0;
        virtual void save_requested(view& v) = 0;
        // Asked before a tab closes; false keeps it.
        virtual bool may_close(view& v) = 0;
        virtual void removed(view& v) = 0;
    };

    // Each tab is as wide as its label in the font "Tab" plus this.
    static constexpr int label_padding = 22;
    static constexpr int close_box_size = 13;

    // `owner` (repainted as tabs change), `listener` and `resources` must
    // outlive the bar.
    tab_bar(window& owner, events& listener, const drawing_resources& resources);

    void set_area(const rect& bar);
    const rect& area() const { return area_; }

    // Puts `v`'s tab right of the active one (first when there is none) and
    // makes it active.
    void add(std::shared_ptr<view> v);
    // Asks may_close first; true when the tab went. The active tab's left
    // neighbour (the new first tab when it was first) becomes active when
    // the active tab closes.
    bool close(std::size_t index);
    void activate(std::size_t index);
    // Moves a tab to the front and makes it active.
    void move_to_front(std::size_t index);
    // Drops every tab without asking or raising events.
    void clear();
    // `v`'s label changed (new name, unsaved-changes mark): lays it out again.
    void refresh(const view& v);

    // The tab under `p`, if any.
    std::optional<std::size_t> hit_test(point p) const;
    // A click: in a close box it closes that tab, elsewhere on a tab it
    // activates it; on a scroll arrow it scrolls by a tab.
    void left_click(point p);
    // Scrolls by `steps` tabs, negative to the left, as far as there are
    // tabs to show.
    void scroll(int steps);
    // A wheel turn over the bar (`delta` as message_target::mouse_wheel):
    // away from the user scrolls to the left.
    void mouse_wheel(int delta);
    // The full path of the document whose tab is under `p`; empty elsewhere.
    std::wstring tooltip(point p) const;
    // A context-menu request at `p`: over a tab, pops up the tab menu and
    // acts on the choice. False when `p` is over no tab.
    bool context_menu(point p, user_dialogs& ui, const menu& tab_menu);
    void mouse_move(point p);
    void paint(device_context& dc) const;

    std::size_t size() const { return tabs_.size(); }
    bool empty() const { return tabs_.empty(); }
    const std::shared_ptr<view>& view_at(std::size_t index) const { return tabs_.at(index).shown; }
    std::size_t index_of(const view& v) const;
    std::size_t active_index() const { return active_; }
    std::size_t hover_index() const { return hover_; }
    // The first tab shown; those left of it are scrolled out of view.
    std::size_t first_shown() const { return first_shown_; }
    tab_layout layout() const;
    bool pointer_over_close_box() const { return over_close_; }
    // Empty for a tab scrolled out of view.
    const rect& tab_rect(std::size_t index) const { return tabs_.at(index).area; }
    const rect& close_box(std::size_t index) const { return tabs_.at(index).close; }
    // The view's display name, with a trailing "*" while it has unsaved
    // changes.
    static std::wstring label(const view& v);

private:
    struct tab {
        std::shared_ptr<view> shown;
        int width = 0;  // measured when the label changes, not on every layout
        rect area;
        rect close;
    };

    void measure(tab& t) const;
    // Gives every tab its place with the current scroll position.
    void place_tabs();
    // Scrolls as little as needed to show the active tab, then places the
    // tabs; true when the bar scrolled.
    bool show_active();
    void paint_arrow(device_context& dc, const tab_layout& l, tab_layout::part which) const;
    void invalidate_tab(std::size_t index);
    void invalidate_from(std::size_t first);
    void paint_close_box(device_context& dc, const rect& box, bool active, bool pointer_over) const;

    window& owner_;
    events& listener_;
    const drawing_resources& resources_;
    rect area_;
    std::deque<tab> tabs_;
    std::size_t active_ = none;
    std::size_t hover_ = none;
    std::size_t first_shown_ = 0;
    bool over_close_ = false;
};
