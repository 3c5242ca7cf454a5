#pragma once

#include "editor/multi_line_document.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// A caret place in a text: row and column.
struct text_position {
    int row = 0;
    int column = 0;
    friend auto operator<=>(const text_position&, const text_position&) = default;
};

// Undo and redo of the line edits a pane makes. Each user action is one
// step; successive typed characters on one line join into one step. Undo
// puts back the marks (breakpoints) of the lines it puts back.
class edit_history {
public:
    enum class action { typing, other };

    // Starts a step; edits made through the recording operations below join
    // it until end_step.
    void begin_step(action kind, text_position caret);
    void end_step(text_position caret);

    // Change `doc` and remember how to take the change back.
    void set_line(multi_line_document& doc, int row, const std::string& text);
    void insert_line(multi_line_document& doc, int row, const std::string& text);
    void remove_line(multi_line_document& doc, int row);

    // Apply the last step backwards or forwards and return the caret to
    // put back. REQUIRES can_undo() or can_redo() respectively.
    bool can_undo() const { return !done_.empty(); }
    bool can_redo() const { return !undone_.empty(); }
    text_position undo(multi_line_document& doc);
    text_position redo(multi_line_document& doc);
    void clear();

    // Remembers the text as it stands now as the saved one; at_saved tells
    // whether undo and redo have brought the text back to it.
    void mark_saved() { saved_ = current_state(); }
    bool at_saved() const { return current_state() == saved_; }

private:
    struct line_edit {
        enum class kind { set, insert, remove } what;
        int row;
        std::string before;
        std::string after;
        bool marked = false;  // a removed line's mark, put back by undo
    };
    struct step {
        std::uint64_t id;  // names the text the step leaves behind
        action kind;
        text_position caret_before;
        text_position caret_after;
        std::vector<line_edit> edits;
    };

    static constexpr std::size_t max_steps = 1000;

    std::uint64_t current_state() const { return done_.empty() ? base_ : done_.back().id; }

    std::deque<step> done_;
    std::vector<step> undone_;
    step open_{};
    bool recording_ = false;
    std::uint64_t next_id_ = 1;
    // The text before the oldest step kept, and the saved text.
    std::uint64_t base_ = 0;
    std::uint64_t saved_ = 0;
};
