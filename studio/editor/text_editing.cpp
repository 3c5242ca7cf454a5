/*
 * Edits the lines of a document through an edit history, keeping the caret, the selection anchor
 * and the tally of line lengths in step. The operations build a line's new text and pass it to
 * set_row, insert_row or remove_row, which record the change and adjust the tally. Callers put
 * operations between begin_step and end_step. Undo and redo go straight to the history, so the
 * change listener marks the tally stale and widest_line counts afresh.
 */
#include "editor/text_editing.h"

#include <algorithm>
#include <vector>

namespace {

// The pieces of pasted text, one per line, keeping only what the document
// lets the user type; a tab counts as a space.
std::vector<std::string> pasted_lines(const std::string& text, const multi_line_document& doc)
{
    // Starting with one empty piece means the result is never empty, which insert_text relies on
    // for front() and back(). "a\n" gives "a" and "".
    std::vector<std::string> lines(1);
    for (char raw : text) {
        if (raw == '\n') {
            lines.emplace_back();
            continue;
        }
        const char c = raw == '\t' ? ' ' : raw;
        const auto code = static_cast<unsigned char>(c);
        // Carriage returns fail this range, so "\r\n" breaks a line just once. The unsigned cast
        // keeps bytes from 0x80 up from turning negative.
        if (code >= 0x20 && code < 0x7F && doc.accepts_char(code))
            lines.back() += c;
    }
    return lines;
}

}  // namespace

// A change made by this object leaves a known tally valid, because the row helpers adjust it; a
// change from elsewhere makes it stale.
text_editing::text_editing(multi_line_document& doc)
    : doc_(doc), text_changes_(doc_.on_change([this] { lengths_known_ = lengths_known_ && own_edit_; }))
{
}

std::optional<std::pair<text_position, text_position>> text_editing::selection() const
{
    if (!anchor || *anchor == caret)
        return std::nullopt;
    // The caret may stand before the anchor, so the two are sorted here and copied into the
    // result.
    return std::minmax(*anchor, caret);
}

std::string text_editing::selected_text() const
{
    const auto range = selection();
    if (!range)
        return {};
    const auto [from, to] = *range;
    std::string text;
    for (int row = from.row; row <= to.row; ++row) {
        const std::string line = doc_.get_line(row).text;
        const std::size_t start = row == from.row ? static_cast<std::size_t>(from.column) : 0;
        // Only the first and last rows are cut: (0,2) to (1,1) over "abcd" and "efg" gives
        // "cd\ne".
        const std::size_t end = row == to.row ? static_cast<std::size_t>(to.column) : line.size();
        text += line.substr(start, end - start);
        if (row != to.row)
            text += '\n';
    }
    return text;
}

std::optional<std::string> text_editing::copied_text() const
{
    if (selection())
        return selected_text();
    // The line feed makes it a whole line: pasted at column 0, it takes a row of its own above the
    // caret line.
    if (const line_text line = doc_.get_line(caret.row); line.found)
        return line.text + "\n";
    return std::nullopt;
}

int text_editing::line_length(int row) const
{
    return static_cast<int>(doc_.get_line(row).text.size());
}

int text_editing::widest_line()
{
    if (!lengths_known_) {
        lengths_.clear();
        for (int row = 0; row < doc_.line_count(); ++row)
            lengths_.add(line_length(row));
        lengths_known_ = true;
    }
    return lengths_.widest();
}

void text_editing::begin_step(edit_history::action kind)
{
    history_.begin_step(kind, caret);
    // The operations need a row to work on. Adding it after the history's step has begun makes it
    // part of that step.
    if (doc_.line_count() == 0)
        insert_row(0, "");
}

void text_editing::end_step()
{
    anchor.reset();
    history_.end_step(caret);
}

void text_editing::set_row(int row, const std::string& text)
{
    const bool exists = row >= 0 && row < doc_.line_count();
    // The old length must be read before the change, as the tally needs it to drop the old entry.
    const int before = line_length(row);
    own_edit_ = true;
    history_.set_line(doc_, row, text);
    own_edit_ = false;
    if (exists) {
        lengths_.remove(before);
        lengths_.add(line_length(row));
    }
}

void text_editing::insert_row(int row, const std::string& text)
{
    const int count = doc_.line_count();
    own_edit_ = true;
    history_.insert_line(doc_, row, text);
    own_edit_ = false;
    // The tally grows only if the document really gained a row, and the length is read back from
    // what it stored.
    if (doc_.line_count() > count)
        lengths_.add(line_length(row));
}

void text_editing::remove_row(int row)
{
    const int count = doc_.line_count();
    const int before = line_length(row);
    own_edit_ = true;
    history_.remove_line(doc_, row);
    own_edit_ = false;
    if (doc_.line_count() < count)
        lengths_.remove(before);
}

bool text_editing::delete_selection()
{
    const auto range = selection();
    if (!range)
        return false;
    const auto [from, to] = *range;
    const std::string head = doc_.get_line(from.row).text.substr(0, static_cast<std::size_t>(from.column));
    const std::string tail = doc_.get_line(to.row).text.substr(static_cast<std::size_t>(to.column));
    // The joined line is written first; then the row below it is removed repeatedly, since later
    // rows move up. Selecting (0,1) to (2,2) in "abc", "de", "fgh" leaves "ah" after two removals
    // of row 1.
    set_row(from.row, head + tail);
    for (int row = from.row; row < to.row; ++row)
        remove_row(from.row + 1);
    caret = from;
    anchor.reset();
    return true;
}

void text_editing::delete_forward()
{
    if (delete_selection())
        return;
    std::string text = doc_.get_line(caret.row).text;
    const auto column = static_cast<std::size_t>(caret.column);
    if (column < text.size()) {
        text.erase(column, 1);
        set_row(caret.row, text);
    } else if (caret.row < doc_.line_count() - 1) {
        // At the end of a line the next line is joined on; at the end of the last line nothing
        // happens.
        set_row(caret.row, text + doc_.get_line(caret.row + 1).text);
        remove_row(caret.row + 1);
    }
}

void text_editing::backspace()
{
    if (delete_selection())
        return;
    if (caret.column > 0) {
        --caret.column;
        std::string text = doc_.get_line(caret.row).text;
        text.erase(static_cast<std::size_t>(caret.column), 1);
        set_row(caret.row, text);
    } else if (caret.row > 0) {
        // Kept because its length before the join is the caret's new column: joining "cd" onto
        // "ab" puts the caret at column 2.
        const std::string previous = doc_.get_line(caret.row - 1).text;
        set_row(caret.row - 1, previous + doc_.get_line(caret.row).text);
        remove_row(caret.row);
        --caret.row;
        caret.column = static_cast<int>(previous.size());
    }
    // At the very start of the text there is nothing before the caret to
    // delete.
}

void text_editing::insert_tab()
{
    delete_selection();
    // Fills up to the next multiple of four: column 5 gets 3 spaces, column 8 gets 4.
    const int spaces = 4 - caret.column % 4;
    std::string text = doc_.get_line(caret.row).text;
    text.insert(static_cast<std::size_t>(caret.column), static_cast<std::size_t>(spaces), ' ');
    set_row(caret.row, text);
    caret.column += spaces;
}

void text_editing::split_line()
{
    // This may move the caret, so the line and column are read only afterwards.
    delete_selection();
    const std::string text = doc_.get_line(caret.row).text;
    const auto column = static_cast<std::size_t>(caret.column);
    set_row(caret.row, text.substr(0, column));
    insert_row(caret.row + 1, text.substr(column));
    ++caret.row;
    caret.column = 0;
}

void text_editing::insert_char(char c)
{
    delete_selection();
    std::string text = doc_.get_line(caret.row).text;
    text.insert(static_cast<std::size_t>(caret.column), 1, c);
    set_row(caret.row, text);
    ++caret.column;
}

void text_editing::insert_text(const std::string& pasted)
{
    delete_selection();
    const std::vector<std::string> pieces = pasted_lines(pasted, doc_);
    const std::string text = doc_.get_line(caret.row).text;
    const auto column = static_cast<std::size_t>(caret.column);
    const std::string head = text.substr(0, column);
    const std::string tail = text.substr(column);
    // Pasting "x\ny\nz" at column 1 of "ab" has extra 2 and gives "ax", "y", "zb", with the caret
    // two rows down at column 1, before the old tail.
    const int extra = static_cast<int>(pieces.size()) - 1;
    if (extra == 0) {
        set_row(caret.row, head + pieces.front() + tail);
        caret.column += static_cast<int>(pieces.front().size());
        return;
    }
    set_row(caret.row, head + pieces.front());
    for (int i = 1; i < extra; ++i)
        insert_row(caret.row + i, pieces[static_cast<std::size_t>(i)]);
    insert_row(caret.row + extra, pieces.back() + tail);
    caret.row += extra;
    caret.column = static_cast<int>(pieces.back().size());
}

void text_editing::cut_line()
{
    if (delete_selection())
        return;
    // The last remaining line is emptied rather than removed, so the caret still has a row.
    if (doc_.line_count() > 1) {
        remove_row(caret.row);
        // Removing the bottom row would otherwise leave the caret below the text.
        caret.row = std::min(caret.row, doc_.line_count() - 1);
    } else {
        set_row(caret.row, "");
    }
    caret.column = 0;
}

void text_editing::undo()
{
    caret_after_history_step(history_.undo(doc_));
}

void text_editing::redo()
{
    caret_after_history_step(history_.redo(doc_));
}

void text_editing::caret_after_history_step(text_position where)
{
    anchor.reset();
    // The inner max keeps the upper bound at 0 for an empty text, as std::clamp needs bounds in
    // order. The row is settled first because the column's limit depends on it.
    caret.row = std::clamp(where.row, 0, std::max(doc_.line_count() - 1, 0));
    caret.column = std::clamp(where.column, 0, line_length(caret.row));
}
