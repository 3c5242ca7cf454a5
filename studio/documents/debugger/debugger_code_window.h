#pragma once

#include "editor/code_window.h"

#include <functional>
#include <optional>

// The code window of a debugger view: breakpoint marks in the gutter (a
// click there toggles one), the arrow on the line that runs next, or on the
// line whose failure ended the last run. While the text is locked (during a
// run, since the arrow and Step Back refer to it) the caret is hidden or
// the text is read-only; copying still works.
class debugger_code_window : public code_window {
public:
    using gutter_click = std::function<void(int row)>;

    debugger_code_window(window& owner, const drawing_resources& resources, std::shared_ptr<multi_line_document> doc);

    void on_gutter_click(gutter_click handler) { gutter_click_ = std::move(handler); }

    // A run begins: remembers the caret and hides it.
    void begin_debugging();
    // Scrolls `row` into view and frames it.
    void show_line(int row);
    // The run ended: the caret comes back where it was, or on the failing
    // line.
    void end_debugging(std::optional<int> failed_line);
    // The row the arrow stands on: the next line to run, or nothing.
    virtual std::optional<int> arrow_row() const = 0;
    // Where a line of the document shows, and which line a row shows (none
    // for a row that is no line of the document). Rows are lines unless the
    // window shows rows of its own.
    virtual int row_of_line(int line) const { return line; }
    virtual std::optional<int> line_of_row(int row) const { return row; }

    // Where the caret goes back to when the run ends; a view whose rows
    // change during a run moves it with its line.
    text_position stored_caret() const { return stored_caret_; }
    void set_stored_caret(text_position caret) { stored_caret_ = caret; }

    bool left_button_down(int x, int y) override;
    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;
    bool run_command(int id) override;
    bool command_applies(int id) const override;

protected:
    // Whether edits are refused now.
    virtual bool text_locked() const = 0;

private:
    gutter_click gutter_click_;
    text_position stored_caret_;
};
