#pragma once

#include "editor/multi_line.h"

#include <functional>
#include <optional>
#include <string>

class drawing_resources;
class script_engine;
class symbol_table;

// The text model of a stack window: as many rows as the deeper of the
// engine's two stacks, none with text (the window draws its rows itself)
// and none editable.
class stack_window_multi_line_document : public multi_line_document {
public:
    // `engine` must outlive the document.
    explicit stack_window_multi_line_document(const script_engine& engine) : engine_(engine) {}

    bool accepts_char(char32_t) const override { return false; }
    void insert_line(int, const std::string&) override {}
    bool remove_line(int) override { return false; }
    int line_count() const override;
    line_text get_line(int) const override { return {}; }
    const coloured_line& get_coloured_line(int row) const override;
    bool set_line(int, const std::string&) override { return false; }
    std::vector<int> marked_lines() const override { return {}; }

private:
    const script_engine& engine_;
};

// The pane beside the code window that shows the engine's alternate stack
// and main stack, row 0 at the bottom of each, and with a symbol table a
// Symbols column naming the variable of each alternate-stack slot. It reads
// the stacks when it paints and copies nothing. Column headings carry the
// depth of their stack, as in "STACK (3)".
class stack_window : public multi_line {
public:
    using hover_callback = std::function<void(const std::wstring&)>;

    static constexpr int width = 500;
    static constexpr int text_indent = 5;
    static constexpr colour row_number_colour = rgb(0, 139, 139);

    enum class column { none, symbols, alt_stack, stack };

    // `owner`, `resources`, `engine` and `symbols` (when given) must outlive
    // the window.
    stack_window(window& owner, const drawing_resources& resources, script_engine& engine, symbol_table* symbols);

    void set_hover_callback(hover_callback callback) { hover_ = std::move(callback); }

    int text_start() const override { return rectangle().left + text_indent; }
    bool paint(device_context& dc) override;
    // Calls the hover callback with the text under the pointer (empty over
    // an empty cell), and does nothing over the heading row.
    bool mouse_move(int x, int y) override;
    // Selects the element clicked (the stack rows hold no caret to place)
    // and shows its whole reading through the hover callback.
    bool left_button_down(int x, int y) override;

    // The element selected last, while it is still on its stack.
    const std::vector<unsigned char>* selected_element() const;

    // Scrolls by whole pages until the last row shows, and repaints.
    void stacks_changed();
    // Empties the engine's main and alternate stacks and the symbol table,
    // and repaints.
    void stacks_cleared();

    // What the pointer at x is over; none left of the first column and
    // right of the STACK column.
    column column_at(int x) const;
    // The row under y, or -1 over the heading and above.
    int row_at(int y) const;
    // The text the information line shows for a cell; empty when the cell
    // holds nothing.
    std::wstring cell_text(column c, int row) const;
    // The element of a stack column's row; null for none.
    const std::vector<unsigned char>* element_at(column c, int row) const;

private:
    struct bounds {
        int left;
        int right;
    };
    bounds column_bounds(column c) const;
    int rows_to_paint() const;
    void paint_heading(device_context& dc, bounds b, const std::string& heading) const;
    // The heading reads "HEADING (depth)" and then `note`.
    void paint_stack_column(device_context& dc, column c, const std::string& heading,
                            const std::vector<std::vector<unsigned char>>& stack, const std::string& note = {}) const;

    struct selection {
        column col;
        int row;
    };
    std::optional<selection> selected_;
    const drawing_resources& resources_;
    script_engine& engine_;
    symbol_table* symbols_;
    hover_callback hover_;
};
