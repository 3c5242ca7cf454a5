#pragma once

#include "editor/multi_line.h"

#include <optional>

class drawing_resources;

// The pane of script and Tessel views: a gutter for breakpoint and
// current-line marks, line numbers, and the text in its colour runs, with
// the caret row boxed.
class code_window : public multi_line {
public:
    static constexpr int gutter_width = 17;
    static constexpr int number_column_offset = 20;
    static constexpr int text_gap = 11;
    static constexpr colour line_number_colour = rgb(0, 139, 139);
    static constexpr colour caret_box_colour = rgb(192, 192, 192);
    static constexpr colour selection_colour = rgb(173, 214, 255);

    // `resources` must outlive the window.
    code_window(window& owner, const drawing_resources& resources, std::shared_ptr<multi_line_document> doc,
                bool editable);

    // Right of the gutter and the line-number column, which is as wide as
    // the line count has digits.
    int text_start() const override;
    bool scrolls_sideways() const override { return true; }
    bool paint(device_context& dc) override;

protected:
    // The debugging views mark their breakpoints and the line to run next.
    virtual bool has_breakpoint(int /*row*/) const { return false; }
    virtual std::optional<int> current_line() const { return std::nullopt; }
    // The current line does not run (it stands in a branch not taken): its
    // arrow is drawn hollow.
    virtual bool current_line_skipped() const { return false; }
    // The number shown beside a row; nothing for a row that shows no line
    // of the text.
    virtual std::optional<int> line_number(int row) const { return row + 1; }

private:
    int number_column_width() const;
    void paint_row(device_context& dc, int row, int x_text) const;

    const drawing_resources& resources_;
    int digit_width_;
};
