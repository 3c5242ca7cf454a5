/*
 * Drives a tab bar through its public calls and checks tab order, geometry, notifications, the
 * invalidated area and the painted pixels. The fixture joins the bar to a test host window and to
 * a recorder that both listens and decides whether a tab may close. Tests add views, act through
 * calls or through points taken from the bar's own rectangles, then read back the bar, the
 * recorder or the window. Events and invalid area pile up during set-up, so tests that care only
 * about a later step clear the list or validate the window first.
 */
#include "test_resources.h"
#include "shell/tab_bar.h"
#include "test_document_type.h"
#include "test_view_host.h"
#include "toolkit/device_context.h"

#include <gtest/gtest.h>

#include <functional>

#include <QFontDatabase>
#include <QStringList>

namespace {

// Keeps the different callbacks as text in one list, so a test can check their order relative to
// each other and not just that they came.
class tab_recorder : public tab_bar::events {
public:
    void tabs_changed() override { events.push_back(L"changed"); }
    void activated(std::size_t previous, view& v) override
    {
        events.push_back(L"activated " + v.display_name() + L" after " +
                         (previous == tab_bar::none ? L"none" : std::to_wstring(previous)));
    }
    void save_requested(view& v) override { events.push_back(L"save " + v.display_name()); }
    bool may_close(view& v) override
    {
        // Recorded before the answer is given, so a refused close leaves a line as well.
        events.push_back(L"may close " + v.display_name());
        return allow_close;
    }
    void removed(view& v) override { events.push_back(L"removed " + v.display_name()); }

    bool allow_close = true;
    std::vector<std::wstring> events;
};

class tab_bar_test : public testing::Test {
protected:
    tab_bar_test() : tabs(host.owner(), recorder, test_resources()) { tabs.set_area(bar); }

    // The returned pointer shares the view with the bar, so a test can edit the very object a tab
    // shows.
    std::shared_ptr<text_view> add(const std::wstring& name)
    {
        auto v = std::make_shared<text_view>(host, L"/docs/" + name, L"note", 0);
        tabs.add(v);
        return v;
    }
    std::vector<std::wstring> order() const
    {
        std::vector<std::wstring> names;
        for (std::size_t i = 0; i < tabs.size(); ++i)
            names.push_back(tabs.view_at(i)->display_name());
        return names;
    }
    // Needs at least one tab: on an empty bar active_index is tab_bar::none, which is no index for
    // view_at.
    std::wstring active_name() const { return tabs.view_at(tabs.active_index())->display_name(); }
    // Centred only vertically. Three pixels in from the left stays clear of the close box, which
    // begins 16 before the right edge of a tab at least 22 wide, so at least 6 in. A tab scrolled
    // out of view has an empty rectangle and no usable point.
    point centre(std::size_t i) const
    {
        const rect& r = tabs.tab_rect(i);
        return {r.left + 3, (r.top + r.bottom) / 2};
    }

    const rect bar{0, 0, 800, 24};
    test_view_host host;
    tab_recorder recorder;
    // Declared after the host and the recorder because its constructor takes both; members are
    // built in this order and destroyed in reverse.
    tab_bar tabs;
};

}  // namespace

TEST_F(tab_bar_test, tabs_are_laid_out_from_the_left_a_new_one_right_of_the_active_one)
{
    add(L"a.note");
    add(L"longer name.note");
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"a.note", L"longer name.note"}));
    EXPECT_EQ(tabs.active_index(), 1u);

    const font& tab_font = test_resources().font_named("Tab");
    // Tabs start 2 in from the bar's left edge and touch each other. A tab is its text plus 22
    // wide, and its 13 by 13 close box ends 3 before the tab's right edge: a 100 wide tab at x 2
    // ends at 102 and has its box from 86 to 99.
    int left = bar.left + 2;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const int width = tab_font.text_extent(tabs.view_at(i)->display_name()).width + 22;
        EXPECT_EQ(tabs.tab_rect(i), (rect{left, bar.top + 2, left + width, bar.bottom - 2}));
        const int box_left = left + width - 16;
        EXPECT_EQ(tabs.close_box(i), (rect{box_left, bar.top + 6, box_left + 13, bar.top + 19}));
        left += width;
    }
    EXPECT_EQ(recorder.events, (std::vector<std::wstring>{L"changed", L"activated a.note after none", L"changed",
                                                          L"activated longer name.note after 0"}));

    // With the first of two tabs active, a new one must land at index 1, which tells "right of the
    // active one" apart from "at the end".
    tabs.activate(0);
    add(L"b.note");
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"a.note", L"b.note", L"longer name.note"}));
    EXPECT_EQ(active_name(), L"b.note");
}

TEST_F(tab_bar_test, hit_test_finds_the_tab_under_a_point)
{
    for (const wchar_t* name : {L"c.note", L"b.note", L"a.note"})
        add(name);
    // Rectangles are half open: left and top belong to the tab, right and bottom do not. The pixel
    // at the first tab's right edge is therefore already in the second.
    const rect first = tabs.tab_rect(0);
    const rect last = tabs.tab_rect(2);
    const struct {
        point p;
        std::optional<std::size_t> tab;
    } cases[] = {
        {{first.left, first.top}, 0},
        {{first.right - 1, first.bottom - 1}, 0},
        {{first.right, first.top}, 1},
        {{last.right - 1, last.top + 3}, 2},
        {{last.right, last.top + 3}, std::nullopt},
        {{first.left - 1, first.top}, std::nullopt},
        {{first.left + 3, first.top - 1}, std::nullopt},
        {{first.left + 3, first.bottom}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tabs.hit_test(c.p), c.tab) << c.p.x << "," << c.p.y;
}

TEST_F(tab_bar_test, closing_activates_the_left_neighbour_of_the_active_tab)
{
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"})
        add(name);
    recorder.events.clear();
    // Adding made d at index 3 the active tab, which is the previous index reported here.
    tabs.activate(2);  // c
    EXPECT_EQ(recorder.events.back(), L"activated c after 3");

    ASSERT_TRUE(tabs.close(2));
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"a", L"b", L"d"}));
    EXPECT_EQ(active_name(), L"b");
    // After c is gone d has index 2, and its left edge must meet the right edge of b.
    EXPECT_EQ(tabs.tab_rect(2).left, tabs.tab_rect(1).right) << "laid out again from the gap";

    ASSERT_TRUE(tabs.close(2));  // d, not active
    EXPECT_EQ(active_name(), L"b") << "closing another tab keeps the active one";

    tabs.activate(0);
    ASSERT_TRUE(tabs.close(0));
    EXPECT_EQ(active_name(), L"b") << "closing the first tab activates the new first";

    // A refusal from the recorder makes close return false and leaves the tab in place.
    recorder.allow_close = false;
    EXPECT_FALSE(tabs.close(0));
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"b"}));
    recorder.allow_close = true;
    // Six pixels into the 13 pixel box is its middle. The click takes the same route through the
    // recorder, now allowing it, and with no tab left to activate the removal is the last event.
    tabs.left_click({tabs.close_box(0).left + 6, tabs.close_box(0).top + 6});
    EXPECT_TRUE(tabs.empty());
    EXPECT_EQ(tabs.active_index(), tab_bar::none);
    EXPECT_EQ(recorder.events.back(), L"removed b");
}

TEST_F(tab_bar_test, pointer_tracking_repaints_only_what_changed)
{
    add(L"a.note");
    add(L"b.note");
    tabs.activate(0);
    window& owner = host.owner();
    // Adding and activating have invalidated parts of the window; validating drops them, so the
    // area read below comes from the pointer move alone.
    owner.validate();
    tabs.mouse_move(centre(1));
    EXPECT_EQ(tabs.hover_index(), 1u);
    EXPECT_FALSE(tabs.pointer_over_close_box());
    EXPECT_EQ(owner.invalid_area(), tabs.tab_rect(1));

    owner.validate();
    const rect box = tabs.close_box(1);
    tabs.mouse_move({box.left + 5, box.top + 5});
    EXPECT_TRUE(tabs.pointer_over_close_box());
    // Moving within a tab on to its box repaints just the box and one pixel around it, 15 by 15,
    // not the whole tab.
    EXPECT_EQ(owner.invalid_area(), (rect{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}));

    owner.validate();
    // This point is right of the last tab, so the hover ends and the tab that was left is
    // repainted whole.
    tabs.mouse_move({bar.right - 1, bar.top + 5});
    EXPECT_EQ(tabs.hover_index(), tab_bar::none);
    EXPECT_FALSE(tabs.pointer_over_close_box());
    EXPECT_EQ(owner.invalid_area(), tabs.tab_rect(1));
}

TEST_F(tab_bar_test, the_tab_menu_saves_or_closes_the_tab_under_the_pointer)
{
    add(L"a.note");
    add(L"b.note");
    const menu tab_menu({{L"Tab", 0, item_normal, {{L"Save", 115}, {L"Close", 121}}}});
    // The answer is queued before the call because context_menu asks for the choice while it runs;
    // 115 and 121 are the commands of the menu above.
    host.script().answer_popup(115);
    EXPECT_TRUE(tabs.context_menu(centre(1), host.dialogs(), tab_menu));
    EXPECT_EQ(recorder.events.back(), L"save b.note");
    host.script().answer_popup(121);
    EXPECT_TRUE(tabs.context_menu(centre(1), host.dialogs(), tab_menu));
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"a.note"}));
    EXPECT_FALSE(tabs.context_menu({bar.right - 2, 5}, host.dialogs(), tab_menu)) << "no tab, no menu";
}

TEST_F(tab_bar_test, unsaved_changes_show_a_star_and_widen_the_tab)
{
    add(L"a.note");
    auto b = add(L"b.note");
    const int width = tabs.tab_rect(1).width();
    b->edit("x");
    // The label is measured again here; the old width was copied before the edit for comparison.
    tabs.refresh(*b);
    EXPECT_EQ(tab_bar::label(*b), L"b.note*");
    EXPECT_GT(tabs.tab_rect(1).width(), width);
}

TEST_F(tab_bar_test, painting_shows_active_hovered_and_other_tabs)
{
    // Tab widths come from measured text, so without any font the positions sampled below would
    // mean nothing.
    ASSERT_FALSE(QFontDatabase::families().isEmpty());
    add(L"a.note");
    add(L"b.note");
    add(L"c.note");
    tabs.activate(0);
    tabs.mouse_move(centre(1));
    // One row taller than the bar, since the card edge is drawn at y 24, just below it.
    image surface(bar.right, bar.bottom + 1, rgb(1, 2, 3));
    device_context dc(surface);
    tabs.paint(dc);
    const drawing_resources& r = test_resources();
    const auto colour_at = [&](point p) { return surface.pixel(p.x, p.y); };
    EXPECT_EQ(colour_at({tabs.tab_rect(0).left + 1, tabs.tab_rect(0).top + 1}), r.brush_named("Khaki").fill);
    EXPECT_EQ(colour_at({tabs.tab_rect(1).left + 1, tabs.tab_rect(1).top + 1}), r.brush_named("LtBlue").fill);
    EXPECT_EQ(colour_at({tabs.tab_rect(2).left + 1, tabs.tab_rect(2).top + 1}), r.brush_named("DkBlue").fill);
    EXPECT_EQ(colour_at({bar.right - 2, bar.top + 1}), r.brush_named("DkBlue").fill);
    EXPECT_EQ(colour_at({bar.right - 2, bar.bottom - 1}), r.brush_named("Khaki").fill) << "the active strip";
    EXPECT_EQ(colour_at({bar.right - 2, bar.bottom}), r.pen_named("CardEdge").stroke);
    const rect box = tabs.close_box(0);
    EXPECT_EQ(colour_at({box.left + 2, box.top + 2}), r.pen_named("Tab.X.Active.Pen1").stroke);
    EXPECT_EQ(colour_at({tabs.close_box(2).left + 2, tabs.close_box(2).top + 2}), r.brush_named("DkBlue").fill)
        << "other tabs have no close box";
}

// The screen as the window system keeps it: after each change only the
// area the bar invalidated is painted again. Exactly one tab then shows as
// the active one.
TEST_F(tab_bar_test, after_every_change_one_tab_is_drawn_active)
{
    // Painting needs fonts here too. One screen image serves all the steps, so a tab left in its
    // old active colour by a missed invalidation stays visible and is counted.
    ASSERT_FALSE(QFontDatabase::families().isEmpty());
    image screen(bar.right, bar.bottom + 1, rgb(1, 2, 3));
    const colour khaki = test_resources().brush_named("Khaki").fill;
    const auto repaint = [&] {
        device_context dc(screen);
        // Clipping to the invalid area keeps the bar's full paint from hiding an area it forgot to
        // invalidate. Validating afterwards lets the next step start from nothing.
        dc.set_clip(host.owner().invalid_area());
        tabs.paint(dc);
        dc.remove_clip();
        host.owner().validate();
    };
    const auto tabs_drawn_active = [&] {
        int n = 0;
        for (std::size_t i = 0; i < tabs.size(); ++i)
            n += screen.pixel(tabs.tab_rect(i).right - 2, tabs.tab_rect(i).bottom - 3) == khaki;
        return n;
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"add a", [&] { add(L"a.note"); }},
        {"add b", [&] { add(L"b.note"); }},
        {"add c", [&] { add(L"c.note"); }},
        {"activate the first", [&] { tabs.activate(0); }},
        {"add d after it", [&] { add(L"d.note"); }},
        {"add e after that", [&] { add(L"e.note"); }},
        {"close the second", [&] { tabs.close(1); }},
        {"move the last to the front", [&] { tabs.move_to_front(tabs.size() - 1); }},
        {"close the active", [&] { tabs.close(tabs.active_index()); }},
    };
    // After a, b, c, the first is activated, so d and e go in behind it: a, d, e, b, c. Closing
    // index 1 removes d and the move then brings c to the front.
    for (const auto& step : steps) {
        step.change();
        repaint();
        EXPECT_EQ(tabs_drawn_active(), 1) << step.what;
    }
}

TEST_F(tab_bar_test, tabs_that_do_not_fit_scroll_and_the_active_one_stays_in_view)
{
    for (int i = 0; i < 30; ++i)
        add(L"document " + std::to_wstring(i) + L".note");
    // Tabs before the first shown one have an empty rectangle, and those too far right end beyond
    // tabs_end; both count as out of view.
    const auto in_view = [this](std::size_t i) {
        const rect& r = tabs.tab_rect(i);
        return !r.empty() && r.right <= tabs.layout().tabs_end();
    };
    ASSERT_TRUE(tabs.layout().scrolls());
    EXPECT_TRUE(in_view(29)) << "the newest, active tab";
    EXPECT_GT(tabs.first_shown(), 0u);
    EXPECT_EQ(tabs.hit_test(centre(29)), 29u);

    tabs.activate(0);
    EXPECT_EQ(tabs.first_shown(), 0u);
    const rect forward = tabs.layout().arrow(tab_layout::part::scroll_forward);
    // Scrolling by arrow may take the active tab out of view, as it does here with tab 0; only
    // activating or adding brings one back in.
    tabs.left_click({forward.left + 3, forward.top + 3});
    EXPECT_EQ(tabs.first_shown(), 1u);
    EXPECT_TRUE(tabs.tab_rect(0).empty());
    EXPECT_EQ(tabs.hit_test({bar.left + 3, bar.top + 5}), 1u);
    tabs.mouse_wheel(120);
    EXPECT_EQ(tabs.first_shown(), 0u) << "the wheel turned away scrolls back";
    // The turn of -240 moves one tab, just as 120 did.
    tabs.mouse_wheel(-240);
    EXPECT_EQ(tabs.first_shown(), 1u);

    add(L"new.note");
    EXPECT_EQ(tabs.view_at(1)->display_name(), L"new.note");
    EXPECT_TRUE(in_view(1));
    // The bar now holds 31 tabs, so 30 is the last. Closing it activates its left neighbour, which
    // must be in view as well.
    tabs.activate(30);
    EXPECT_TRUE(in_view(30));
    ASSERT_TRUE(tabs.close(30));
    EXPECT_TRUE(in_view(tabs.active_index()));
}

TEST_F(tab_bar_test, a_tab_tooltip_shows_the_full_path)
{
    add(L"a.note");
    add(L"b.note");
    EXPECT_EQ(tabs.tooltip(centre(0)), L"/docs/a.note");
    EXPECT_EQ(tabs.tooltip(centre(1)), L"/docs/b.note");
    EXPECT_EQ(tabs.tooltip({bar.right - 2, 5}), L"");
}
