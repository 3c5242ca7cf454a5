/*
 * Settles in the constructor whether the tabs scroll and which one comes first; the other methods
 * derive their answers from that, the bar and the widths. tab_rect and hit_test add up the widths
 * from the same left edge, so a click lands on the tab drawn there.
 */
#include "shell/tab_layout.h"

#include <algorithm>
#include <numeric>

tab_layout::tab_layout(const rect& bar, std::vector<int> widths, std::size_t first)
    : bar_(bar), widths_(std::move(widths))
{
    // Has to be set before last_first runs, which reads it directly and through room(). Three tabs
    // of 100 in a bar 250 wide scroll, as 300 is more than 248.
    scrolls_ = std::accumulate(widths_.begin(), widths_.end(), 0) > bar_.width() - margin;
    first_ = std::min(first, last_first());
}

int tab_layout::tabs_end() const
{
    return scrolls_ ? bar_.right - 2 * arrow_width : bar_.right;
}

rect tab_layout::tab_rect(std::size_t index) const
{
    if (index < first_ || index >= widths_.size())
        return {};
    int left = bar_.left + margin;
    for (std::size_t i = first_; i < index; ++i)
        left += widths_[i];
    return {left, bar_.top + margin, left + widths_[index], bar_.bottom - margin};
}

rect tab_layout::arrow(part which) const
{
    if (!scrolls_ || (which != part::scroll_back && which != part::scroll_forward))
        return {};
    const int left = which == part::scroll_back ? tabs_end() : tabs_end() + arrow_width;
    return {left, bar_.top + margin, left + arrow_width, bar_.bottom - margin};
}

tab_layout::hit tab_layout::hit_test(point p) const
{
    for (const part which : {part::scroll_back, part::scroll_forward})
        if (arrow(which).contains(p))
            return {which, 0};
    if (p.x >= tabs_end() || p.y < bar_.top + margin || p.y >= bar_.bottom - margin)
        return {};
    int left = bar_.left + margin;
    // A point in the margin left of the first tab fails the test at once and hits nothing.
    for (std::size_t i = first_; i < widths_.size() && left <= p.x; ++i) {
        if (p.x < left + widths_[i])
            return {part::tab, i};
        left += widths_[i];
    }
    return {};
}

std::size_t tab_layout::last_first() const
{
    if (!scrolls_)
        return 0;
    // Counts back from the last tab while the widths fit. Three tabs of 100 with a room of 216
    // take two, so the result is 1. With no tabs it stays 0, even though size() - 1 wraps.
    std::size_t first = widths_.size();
    int used = 0;
    while (first > 0 && used + widths_[first - 1] <= room())
        used += widths_[--first];
    // A last tab wider than the room still gets shown from its left edge.
    return std::min(first, widths_.size() - 1);
}

std::size_t tab_layout::scrolled(int steps) const
{
    // Signed, so that one step back from 0 gives -1 and is clamped to 0 instead of wrapping.
    const auto target = static_cast<std::ptrdiff_t>(first_) + steps;
    return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(target, 0, static_cast<std::ptrdiff_t>(last_first())));
}

std::size_t tab_layout::showing(std::size_t index) const
{
    if (index >= widths_.size())
        return first_;
    if (index <= first_)
        return index;
    // Move the first tab right until `index` ends inside the room.
    std::size_t first = first_;
    int right = 0;
    for (std::size_t i = first; i <= index; ++i)
        right += widths_[i];
    // Three tabs of 100 with a room of 216: showing tab 2 from 0 drops one width, 300 to 200, and
    // returns 1. Stopping at `index` keeps the tab itself.
    while (first < index && right > room())
        right -= widths_[first++];
    return first;
}
