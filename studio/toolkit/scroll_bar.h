#pragma once

#include "toolkit/geometry.h"
#include "toolkit/keys.h"

#include <memory>

class window;

// A scroll bar. It keeps its range and position itself; while it is
// created in a window it is also on screen there, and its requests reach
// that window's vertical_scroll or horizontal_scroll, by the bar's
// direction, with this bar as the sender. For a horizontal bar "up" means
// left.
class scroll_bar {
public:
    struct native;
    enum class direction { vertical, horizontal };

    explicit scroll_bar(direction d = direction::vertical);
    ~scroll_bar();
    scroll_bar(const scroll_bar&) = delete;
    scroll_bar& operator=(const scroll_bar&) = delete;

    // Shows the bar at `area` of `parent`'s client area. Does nothing when
    // `parent` has no system window. `parent` must outlive the bar or
    // destroy() must be called first.
    void create(window& parent, const rect& area);
    void destroy();
    bool created() const { return native_ != nullptr; }
    void move(const rect& area);

    void set_range(int minimum, int maximum);
    void set_position(int position);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }

private:
    // Sends a request to the window the bar is created in.
    void send(window& parent, scroll_request r, int position);

    std::unique_ptr<native> native_;
    direction direction_;
    int minimum_ = 0;
    int maximum_ = 0;
    int position_ = 0;
};
