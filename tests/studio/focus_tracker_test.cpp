/*
 * Checks how focus_tracker hands the focus from pane to pane, on clicks and when the whole window
 * loses or regains it. The panes share one log, so a test sees the order of calls across panes and
 * not just which were made.
 */
#include "shell/focus_tracker.h"
#include "toolkit/message_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A pane that logs what it is told, naming the other side.
class pane : public message_target {
public:
    // The log is kept by reference and must outlive the pane; the tests declare it first.
    pane(std::string name, rect area, std::vector<std::string>& log) : name_(std::move(name)), area_(area), log_(log) {}

    rect rectangle() const override { return area_; }
    bool set_focus(message_target* previous) override
    {
        log_.push_back(name_ + " got from " + name_of(previous));
        return true;
    }
    bool kill_focus(message_target* next) override
    {
        log_.push_back(name_ + " lost to " + name_of(next));
        return true;
    }

private:
    static std::string name_of(message_target* t)
    {
        const auto* p = dynamic_cast<pane*>(t);
        // A null target and one that is not a pane both come out as "none".
        return p ? p->name_ : "none";
    }

    std::string name_;
    rect area_;
    std::vector<std::string>& log_;
};

}  // namespace

TEST(focus_tracker, clicks_move_the_focus_between_panes)
{
    std::vector<std::string> log;
    pane left("left", {0, 0, 100, 100}, log);
    pane right("right", {100, 0, 200, 100}, log);
    focus_tracker focus;
    focus.add(left);
    focus.add(right);

    focus.click_at({50, 50});
    focus.click_at({60, 60});     // the same pane: nothing to tell
    focus.click_at({100, 100});   // an edge shared by both: the first listed wins
    focus.click_at({150, 50});
    focus.click_at({500, 500});   // no pane
    focus.click_at({150, 50});    // the same pane gets its focus back
    // The pane losing the focus is told before the one gaining it.
    EXPECT_EQ(log, (std::vector<std::string>{"left got from none", "left lost to right", "right got from left",
                                             "right lost to none", "right got from none"}));
    EXPECT_EQ(focus.focused(), &right);
}

TEST(focus_tracker, the_window_focus_takes_and_gives_back_the_pane_focus)
{
    std::vector<std::string> log;
    pane only("only", {0, 0, 10, 10}, log);
    pane other("other", {20, 0, 30, 10}, log);
    focus_tracker focus;
    focus.add(only);
    focus.add(other);
    focus.click_at({5, 5});
    // The focused pane is told where the focus goes, but the tracker does not call the other one:
    // the log has no line from it.
    focus.window_lost_focus(&other);
    EXPECT_EQ(focus.focused(), nullptr);
    focus.window_got_focus(nullptr);
    EXPECT_EQ(focus.focused(), &only);
    EXPECT_EQ(log, (std::vector<std::string>{"only got from none", "only lost to other", "only got from none"}));

    focus.window_lost_focus(nullptr);
    focus.remove(only);  // its view was deactivated meanwhile
    focus.window_got_focus(nullptr);
    EXPECT_EQ(focus.focused(), nullptr);
    // The fourth entry is the loss just before the removal; a fifth would mean that the removed
    // pane was called again.
    EXPECT_EQ(log.size(), 4u);
}
