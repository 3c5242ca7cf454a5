#pragma once

#include "toolkit/geometry.h"

#include <cstddef>
#include <vector>

// Where a row of tabs goes in the tab bar, and what lies under a point.
// Tabs run left to right without gaps from the first one shown. When they
// do not all fit, two scroll arrows take the right end of the bar and the
// tabs scrolled off to the left are not shown at all. Pure arithmetic: the
// tab bar measures the tabs and keeps which one is shown first.
class tab_layout {
public:
    // Room left of the first tab, and above and below every tab.
    static constexpr int margin = 2;
    static constexpr int arrow_width = 16;

    enum class part { none, tab, scroll_back, scroll_forward };
    struct hit {
        part where = part::none;
        std::size_t index = 0;  // the tab, for part::tab
        friend bool operator==(const hit&, const hit&) = default;
    };

    // `first` is clamped to what the widths allow: 0 when every tab fits.
    tab_layout(const rect& bar, std::vector<int> widths, std::size_t first);

    // True when not every tab fits and the arrows show.
    bool scrolls() const { return scrolls_; }
    std::size_t first() const { return first_; }
    // Empty for a tab scrolled off to the left; a tab may reach past
    // tabs_end(), where the arrows cover it.
    rect tab_rect(std::size_t index) const;
    // The right edge of the tabs' room: the bar's, or the arrows' left.
    int tabs_end() const;
    // Empty while the bar does not scroll.
    rect arrow(part which) const;
    hit hit_test(point p) const;

    // The first tab to show after scrolling `steps` tabs (negative: to the
    // left), stopping where the last tab shows whole.
    std::size_t scrolled(int steps) const;
    // The first tab to show so that `index` shows whole, scrolling as little
    // as possible; a tab wider than the room shows from its left edge.
    std::size_t showing(std::size_t index) const;

private:
    // The smallest first tab from which the rest fit.
    std::size_t last_first() const;
    int room() const { return tabs_end() - bar_.left - margin; }

    rect bar_;
    std::vector<int> widths_;
    bool scrolls_ = false;
    std::size_t first_ = 0;
};
