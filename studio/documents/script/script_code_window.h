#pragma once

#include "shell/code_window.h"

#include <functional>
#include <optional>

class breakpoints;
class script_debug_session;

// The code window of a script view: breakpoint marks in the gutter (a click
// there toggles one), the arrow on the line that runs next, or on the line
// whose failure ended the last run. While debugging the caret is hidden and
// the text cannot be changed, since the arrow and Step Back refer to it.
class script_code_window : public code_window {
public:
    using gutter_click = std::function<void(int row)>;

    // `marks` and `session` must outlive the window.
    script_code_window(window& owner, std::shared_ptr<multi_line_document> doc, const breakpoints& marks,
                       const script_debug_session& session);

    void on_gutter_click(gutter_click handler) { gutter_click_ = std::move(handler); }

    // A run begins: remembers the caret and hides it.
    void begin_debugging();
    // Scrolls `row` into view and frames it.
    void show_line(int row);
    // The run ended: the caret comes back where it was, or on the failing
    // line.
    void end_debugging(std::optional<int> failed_line);

    bool left_button_down(int x, int y) override;
    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;

protected:
    bool has_breakpoint(int row) const override;
    std::optional<int> current_line() const override;

private:
    const breakpoints& marks_;
    const script_debug_session& session_;
    gutter_click gutter_click_;
    text_position stored_caret_;
};
