/*
 * Keeps the line edits of each user action as a step and replays them on the document. Edits made
 * between begin_step and end_step gather in open_, which end_step moves to done_; undo and redo
 * then pass steps between done_ and undone_. A step's id stands for the text it leaves, so
 * at_saved compares ids instead of texts.
 */
#include "editor/edit_history.h"

#include <stdexcept>

void edit_history::begin_step(action kind, text_position caret)
{
    open_ = step{0, kind, caret, caret, {}};
    recording_ = true;
}

void edit_history::end_step(text_position caret)
{
    recording_ = false;
    // An action that changed nothing leaves no step and keeps the redo steps.
    if (open_.edits.empty())
        return;
    open_.caret_after = caret;
    // The undone steps name rows of a text that this edit has replaced, so they can't be redone.
    undone_.clear();
    // Typing on after the previous typing step continues that step, unless
    // that step ends at the saved text, which must stay reachable.
    if (open_.kind == action::typing && !done_.empty() && done_.back().kind == action::typing &&
        done_.back().id != saved_ &&
        done_.back().caret_after == open_.caret_before && open_.caret_before.row == open_.caret_after.row) {
        // The joined step keeps its id and first caret, so one undo takes back the whole run of
        // typing.
        step& last = done_.back();
        last.edits.insert(last.edits.end(), open_.edits.begin(), open_.edits.end());
        last.caret_after = open_.caret_after;
        return;
    }
    open_.id = next_id_++;
    done_.push_back(std::move(open_));
    if (done_.size() > max_steps) {
        // Undoing all the kept steps now ends at the text the dropped step left, so its id becomes
        // the base.
        base_ = done_.front().id;
        done_.pop_front();
    }
}

void edit_history::set_line(multi_line_document& doc, int row, const std::string& text)
{
    // The old text must be taken before the document changes.
    line_edit edit{line_edit::kind::set, row, doc.get_line(row).text, text};
    if (doc.set_line(row, text) && recording_)
        open_.edits.push_back(std::move(edit));
}

void edit_history::insert_line(multi_line_document& doc, int row, const std::string& text)
{
    doc.insert_line(row, text);
    if (recording_)
        open_.edits.push_back({line_edit::kind::insert, row, {}, text});
}

void edit_history::remove_line(multi_line_document& doc, int row)
{
    std::string before = doc.get_line(row).text;
    // Read before the removal, after which the row is another line's or gone.
    const bool marked = doc.line_mark(row);
    if (doc.remove_line(row) && recording_)
        open_.edits.push_back({line_edit::kind::remove, row, std::move(before), {}, marked});
}

text_position edit_history::undo(multi_line_document& doc)
{
    if (done_.empty())
        throw std::logic_error("nothing to undo");
    step s = std::move(done_.back());
    done_.pop_back();
    // Backwards, because each row number holds only for the text at the time of its edit.
    for (auto it = s.edits.rbegin(); it != s.edits.rend(); ++it) {
        switch (it->what) {
        case line_edit::kind::set: doc.set_line(it->row, it->before); break;
        case line_edit::kind::insert: doc.remove_line(it->row); break;
        case line_edit::kind::remove:
            doc.insert_line(it->row, it->before);
            if (it->marked)
                doc.set_line_mark(it->row, true);
            break;
        }
    }
    const text_position caret = s.caret_before;
    undone_.push_back(std::move(s));
    return caret;
}

text_position edit_history::redo(multi_line_document& doc)
{
    if (undone_.empty())
        throw std::logic_error("nothing to redo");
    step s = std::move(undone_.back());
    undone_.pop_back();
    for (const line_edit& e : s.edits) {
        // Works on the document directly, so nothing is recorded a second time.
        switch (e.what) {
        case line_edit::kind::set: doc.set_line(e.row, e.after); break;
        case line_edit::kind::insert: doc.insert_line(e.row, e.after); break;
        case line_edit::kind::remove: doc.remove_line(e.row); break;
        }
    }
    const text_position caret = s.caret_after;
    done_.push_back(std::move(s));
    return caret;
}

void edit_history::clear()
{
    const bool was_saved = at_saved();
    done_.clear();
    undone_.clear();
    // A new id keeps an earlier saved id from matching the text by chance.
    base_ = next_id_++;
    if (was_saved)
        saved_ = base_;
}
