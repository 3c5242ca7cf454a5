#pragma once

#include "editor/edit_history.h"
#include "editor/multi_line_document.h"
#include "editor/text_editing.h"
#include "toolkit/drawing.h"
#include "toolkit/message_target.h"
#include "toolkit/scroll_bar.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class window;

// Where the caret of a view stands, for whoever shows it.
class view_caret_position {
public:
    virtual ~view_caret_position() = default;
    virtual text_position caret_position() const = 0;
};

// A windowless, fixed-pitch text pane drawn into its owner window: the
// viewport over a multi_line_document (scrolling, the caret on screen,
// keys, mouse and painting) in front of its text_editing, which edits the
// text when the pane is editable. The owner forwards its notifications; a
// concrete pane paints itself and says where its text starts.
class multi_line : public message_target, public view_caret_position {
public:
    static constexpr int top_margin = 5;
    static constexpr int caret_width = 1;
    static constexpr int caret_height = 15;
    static constexpr int scroll_bar_width = 16;

    // `owner` and `text_font` must outlive the pane; the row height and
    // character width are measured from `text_font`.
    multi_line(window& owner, std::shared_ptr<multi_line_document> doc, const font& text_font, bool editable);
    ~multi_line() override;

    // The x position where the text area begins: where column 0 is drawn
    // while the text is not scrolled sideways.
    virtual int text_start() const = 0;
    // Panes that scroll sideways keep the caret's column in view and show a
    // horizontal scroll bar while a line is wider than the pane.
    virtual bool scrolls_sideways() const { return false; }

    rect rectangle() const override { return rect_; }
    void set_rect(const rect& r);
    // Shows the pane's scroll bar at its right edge; the view does this
    // while it is active.
    void create_scroll_bar();
    void destroy_scroll_bar();
    const scroll_bar& vertical_bar() const { return scroll_bar_; }
    // Its range ends at the first column that shows the widest line's end.
    const scroll_bar& horizontal_bar() const { return horizontal_bar_; }

    multi_line_document& document() const { return *doc_; }
    bool editable() const { return editable_; }
    int caret_column() const { return editing_.caret.column; }
    int caret_row() const { return editing_.caret.row; }
    int first_visible_row() const { return first_visible_row_; }
    int visible_rows() const;
    int first_visible_column() const { return first_visible_column_; }
    // Whole columns between the text start and the vertical scroll bar.
    int visible_columns() const;
    // The x where `column` is drawn, scrolled sideways.
    int column_x(int column) const;
    int row_height() const { return row_height_; }
    int char_width() const { return char_width_; }
    text_position caret_position() const override { return editing_.caret; }
    // The selected text's start and end, or nothing.
    std::optional<std::pair<text_position, text_position>> selection() const { return editing_.selection(); }
    // The selected text, its lines joined by "\n"; empty without a selection.
    std::string selected_text() const { return editing_.selected_text(); }
    bool focused() const { return focused_; }

    // Makes `row` the caret row and scrolls by whole pages until it shows.
    // Like every move of the caret that is no selecting key, it leaves no
    // selection: text selected before would stretch to wherever the caret
    // went, and the next key typed would replace it.
    void ensure_row_visible(int row);
    void update_scroll_bar();
    // While hidden the pane neither creates nor shows the caret; debugging
    // marks its line with an arrow instead. Showing it again puts it back
    // where it stood.
    void set_caret_hidden(bool hidden);
    bool caret_hidden() const { return caret_hidden_; }
    // Limits `column` to the caret line and moves the caret there.
    void place_caret(int column);
    // Moves the caret to a row and column, both limited to the text; no
    // selection is left.
    void move_caret(int row, int column);
    // Selects from `from` to `to` with the caret at `to`, and scrolls it
    // into view.
    void select(text_position from, text_position to);

    // The editing commands of the Edit and context menus (resource ids);
    // run_command is false for any other command.
    virtual bool run_command(int id);
    virtual bool command_applies(int id) const;

    // The text as it stands is the saved text. `handler` is called when
    // undo or redo brings the text back to it.
    void mark_saved() { editing_.mark_saved(); }
    void on_saved_text_restored(std::function<void()> handler) { saved_text_restored_ = std::move(handler); }

    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;
    bool vertical_scroll(scroll_request request, int position, scroll_bar* bar) override;
    bool horizontal_scroll(scroll_request request, int position, scroll_bar* bar) override;
    bool mouse_wheel(int delta, int x, int y) override;
    bool set_focus(message_target* previous) override;
    bool kill_focus(message_target* next) override;
    bool size(int width, int height) override;
    bool left_button_down(int x, int y) override;

    void undo();
    void redo();
    void copy() const;
    void cut();
    void paste();
    void select_all();

protected:
    window& owner() const { return owner_; }
    int line_length(int row) const { return editing_.line_length(row); }
    // The y of a row on screen (it may lie outside the pane).
    int row_y(int row) const;
    void invalidate_row(int row);
    void invalidate_all();

private:
    void move_key(vkey key, bool ctrl);
    void caret_moved(int old_row, int old_first);
    void show_caret_if_visible();
    bool has_caret() const;
    int last_scroll_row() const;
    void scroll_to(int first);
    void scroll_to_column(int first);
    // Scrolls sideways as little as shows the caret's column.
    void keep_caret_column_visible();
    void update_horizontal_bar();
    rect horizontal_bar_area() const;
    void after_history_step();

    // Runs `change` on the text as one undo step and shows the result.
    template <class Edit>
    void edit(edit_history::action kind, Edit&& change);

    window& owner_;
    std::shared_ptr<multi_line_document> doc_;
    bool editable_;
    rect rect_;
    int first_visible_row_ = 0;
    int first_visible_column_ = 0;
    int row_height_;
    int char_width_;
    scroll_bar scroll_bar_;
    scroll_bar horizontal_bar_{scroll_bar::direction::horizontal};
    point caret_pixel_;
    bool focused_ = false;
    bool caret_hidden_ = false;
    text_editing editing_;
    std::function<void()> saved_text_restored_;
};
