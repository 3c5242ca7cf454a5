#pragma once

#include "base/outcome.h"
#include "toolkit/colour.h"
#include "toolkit/message_target.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

class font;
class window;

// A windowless single-line text cell drawn into its owner window, as the
// transaction grid uses: horizontal scrolling, a Shift selection, the
// clipboard, and hooks through which the grid shows, checks and stores
// the text. The text is ASCII, one byte per column.
class edit_ctrl : public message_target {
public:
    static constexpr int text_margin = 5;
    static constexpr int caret_width = 1;
    static constexpr int caret_height = 15;

    // {ok, message}

    // The text to show in the cell; defaults to the cell's own text.
    std::function<std::string()> display_text;
    // Stores `text` where it belongs; defaults to {true, ""}.
    std::function<outcome(const std::string& text)> commit_text;
    // Checks the stored value; defaults to {true, ""}.
    std::function<outcome()> post_check;
    // Whether `c` may go into `text` at `caret`; defaults to printable ASCII.
    std::function<bool(char32_t c, const std::string& text, int caret)> accept_char;
    // What a pasted character that accept_char refuses becomes; defaults
    // to a space.
    std::function<char32_t(char32_t c)> substitute_char;

    // `owner` must outlive the cell. New cells are read-only.
    explicit edit_ctrl(window& owner);
    ~edit_ctrl() override;

    rect rectangle() const override { return rect_; }
    void set_rect(const rect& r) { rect_ = r; }
    const std::string& text() const { return text_; }
    void set_text(const std::string& text);
    // Not positive: no limit.
    void set_max_length(int length) { max_length_ = length; }
    void set_editable(bool on) { editable_ = on; }
    bool editable() const { return editable_; }
    void set_text_colour(colour c) { text_colour_ = c; }
    void set_background_colour(colour c) { background_colour_ = c; }
    colour background_colour() const { return background_colour_; }
    // Takes the character width from `f`; painting does it otherwise.
    void measure(const font& f);

    int first_visible() const { return first_visible_; }
    int caret_column() const { return caret_column_; }
    int caret_index() const { return first_visible_ + caret_column_; }
    std::optional<int> anchor() const { return anchor_; }
    // The selected text's [start, end), or nothing.
    std::optional<std::pair<int, int>> selection() const;
    int visible_chars() const;

    bool paint(device_context& dc) override;
    bool set_focus(message_target* previous) override;
    bool kill_focus(message_target* next) override;
    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;
    bool left_button_down(int x, int y) override;
    // Ctrl+C: the selection, or the whole text when nothing is selected.
    void copy() const;
    void paste();
    // Ctrl+A: the whole text, the caret at its end.
    void select_all();

private:
    void move(vkey key);
    void delete_at_caret();
    bool delete_selection();
    void set_caret_index(int index);
    void place_caret();
    void repaint();

    window& owner_;
    rect rect_;
    std::string text_;
    int max_length_ = 0;
    bool editable_ = false;
    colour text_colour_;
    colour background_colour_;
    int char_width_ = 0;
    int first_visible_ = 0;
    int caret_column_ = 0;
    std::optional<int> anchor_;
    bool focused_ = false;
};
