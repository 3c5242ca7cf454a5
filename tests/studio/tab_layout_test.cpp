/*
 * Checks the tab geometry on its own, without a window or views: a layout is built from the bar's
 * rectangle, the tab widths and the first tab to show. Tables of cases then ask it what lies under
 * a point, where tabs and arrows are, and which first tab a scroll or a request to show a tab
 * leads to. The layout corrects a first tab that is too far along, and scrolling returns a new
 * first index for the next layout to be built from.
 */
#include "shell/tab_layout.h"

#include <gtest/gtest.h>

namespace {

using part = tab_layout::part;
using hit = tab_layout::hit;

// 200 wide: four tabs of 50 overflow it, so the arrows take x 168 to 200
// and the tabs have x 2 to 168.
const rect bar{0, 0, 200, 24};
// The room between 2 and 168 is 166, enough for three whole tabs but not four, so index 1 is the
// furthest first tab.
const std::vector<int> four{50, 50, 50, 50};

}  // namespace

TEST(tab_layout, hit_test_finds_tabs_and_arrows)
{
    const struct {
        std::vector<int> widths;
        std::size_t first;
        point p;
        hit expected;
    } cases[] = {
        {four, 0, {2, 2}, {part::tab, 0}},
        {four, 0, {51, 21}, {part::tab, 0}},
        {four, 0, {52, 10}, {part::tab, 1}},
        {four, 0, {167, 10}, {part::tab, 3}},  // cut off by the arrows
        {four, 0, {168, 10}, {part::scroll_back, 0}},
        {four, 0, {183, 10}, {part::scroll_back, 0}},
        {four, 0, {184, 10}, {part::scroll_forward, 0}},
        {four, 0, {199, 10}, {part::scroll_forward, 0}},
        {four, 0, {1, 10}, {}},
        {four, 0, {10, 1}, {}},
        {four, 0, {10, 22}, {}},
        {four, 1, {2, 10}, {part::tab, 1}},
        {four, 1, {151, 10}, {part::tab, 3}},
        {four, 1, {152, 10}, {}},
        {four, 9, {2, 10}, {part::tab, 1}},  // no further than the last tab shows whole
        {{50, 50}, 0, {101, 10}, {part::tab, 1}},
        {{50, 50}, 0, {102, 10}, {}},
        {{50, 50}, 0, {190, 10}, {}},  // no arrows while everything fits
        {{50, 50}, 1, {2, 10}, {part::tab, 0}},
        {{}, 0, {2, 10}, {}},
    };
    for (const auto& c : cases) {
        // A first index of 9 is cut back to 1 for the four tabs, and to 0 where all tabs fit. From
        // 1 the last tab ends at 152, so x 152 to 167 hits nothing.
        const tab_layout layout(bar, c.widths, c.first);
        const hit found = layout.hit_test(c.p);
        EXPECT_EQ(found, c.expected) << c.widths.size() << " tabs from " << c.first << " at " << c.p.x << ","
                                     << c.p.y;
        // Ties the two answers together: a tab reported under a point must have a rectangle
        // containing it, even when the arrows cut it off.
        if (found.where == part::tab) {
            EXPECT_TRUE(layout.tab_rect(found.index).contains(c.p));
        }
    }
}

TEST(tab_layout, places_tabs_after_the_first_shown)
{
    // The tabs end at 112, so no arrows are needed and tabs_end is the bar's own right edge.
    const tab_layout fits(bar, {50, 60}, 0);
    EXPECT_FALSE(fits.scrolls());
    EXPECT_EQ(fits.tabs_end(), 200);
    EXPECT_EQ(fits.tab_rect(1), (rect{52, 2, 112, 22}));
    EXPECT_TRUE(fits.arrow(part::scroll_back).empty());

    // Each arrow is 16 wide, which moves the end of the tabs from 200 to 168.
    const tab_layout scrolled(bar, four, 1);
    EXPECT_TRUE(scrolled.scrolls());
    EXPECT_EQ(scrolled.tabs_end(), 168);
    EXPECT_TRUE(scrolled.tab_rect(0).empty());
    EXPECT_EQ(scrolled.tab_rect(1), (rect{2, 2, 52, 22}));
    EXPECT_EQ(scrolled.tab_rect(3), (rect{102, 2, 152, 22}));
    EXPECT_EQ(scrolled.arrow(part::scroll_back), (rect{168, 2, 184, 22}));
    EXPECT_EQ(scrolled.arrow(part::scroll_forward), (rect{184, 2, 200, 22}));
}

TEST(tab_layout, scrolling_and_showing_a_tab)
{
    const struct {
        const char* what;
        std::vector<int> widths;
        std::size_t first;
        int steps;            // for scrolled
        std::size_t scrolled;
        std::size_t index;    // for showing
        std::size_t showing;
    } cases[] = {
        {"forward to where the last tab shows", four, 0, 5, 1, 3, 1},
        {"back to the start", four, 1, -3, 0, 0, 0},
        {"a shown tab needs no scrolling", four, 1, 0, 1, 2, 1},
        {"everything fits", {50, 50}, 0, 1, 0, 1, 0},
        {"a tab wider than the room", {100, 300}, 0, 1, 1, 1, 1},
        {"a lone wide tab", {300}, 0, 1, 0, 0, 0},
        {"an index past the end", four, 1, 0, 1, 7, 1},
    };
    for (const auto& c : cases) {
        // Steps are clamped at both ends: 5 forward from 0 stops at 1, and 3 back from 1 stops at
        // 0. A last tab too wide for the room can still become the first shown, and an index past
        // the end leaves the position alone.
        const tab_layout layout(bar, c.widths, c.first);
        EXPECT_EQ(layout.scrolled(c.steps), c.scrolled) << c.what;
        EXPECT_EQ(layout.showing(c.index), c.showing) << c.what;
        if (c.index < c.widths.size()) {
            // Lays the tabs out again from the expected position to show that the tab really is in
            // view. A tab wider than the room cannot end by 168, so it must at least start at the
            // margin.
            const rect r = tab_layout(bar, c.widths, c.showing).tab_rect(c.index);
            EXPECT_FALSE(r.empty()) << c.what;
            EXPECT_TRUE(r.right <= 168 || r.left == bar.left + tab_layout::margin) << c.what;
        }
    }
}
