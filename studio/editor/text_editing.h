#pragma once

#include "editor/change_listeners.h"
#include "editor/edit_history.h"
#include "editor/line_lengths.h"
#include "editor/multi_line_document.h"

#include <optional>
#include <string>
#include <utility>

// What a code pane's keys and commands do to its text, apart from any
// window: the caret and the selection, the edits, and undo. The pane
// (multi_line) shows the result and keeps the caret in view.
//
// Edits are made inside a step (begin_step, then operations, then
// end_step), which undo takes back as one; the caret column never lies past
// the end of its line when an operation starts.
class text_editing {
public:
    // `doc` must outlive the object.
    explicit text_editing(multi_line_document& doc);

    text_position caret;
    // The other end of the selection, if any.
    std::optional<text_position> anchor;

    // The selected range, in text order; nothing for an empty selection.
    std::optional<std::pair<text_position, text_position>> selection() const;
    std::string selected_text() const;
    // What Copy takes: the selection, or without one the caret line as a
    // whole line; nothing in an empty text.
    std::optional<std::string> copied_text() const;
    int line_length(int row) const;
    // The length of the longest line.
    int widest_line();

    void begin_step(edit_history::action kind);
    void end_step();

    // Operations within a step.
    bool delete_selection();
    void delete_forward();
    void backspace();
    void insert_tab();
    void split_line();
    void insert_char(char c);
    // Text with line feeds, keeping what the document lets the user type.
    void insert_text(const std::string& text);
    // Cut without a selection: the caret line goes.
    void cut_line();

    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }
    // Take the last step back or do it again; the caret goes where that step
    // left it. REQUIRES can_undo() or can_redo() respectively.
    void undo();
    void redo();
    void mark_saved() { history_.mark_saved(); }
    bool at_saved() const { return history_.at_saved(); }

private:
    void set_row(int row, const std::string& text);
    void insert_row(int row, const std::string& text);
    void remove_row(int row);
    void caret_after_history_step(text_position where);

    multi_line_document& doc_;
    edit_history history_;
    line_lengths lengths_;
    bool lengths_known_ = false;
    bool own_edit_ = false;  // an edit of this object's is under way
    subscription text_changes_;
};
