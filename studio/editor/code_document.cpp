/*
 * Keeps the lines of a code document, colouring each as it is stored so that reading a coloured
 * line costs no more than a lookup. Edits call changed() only after the lines have their new
 * state, since listeners may read them at once. A row that does not exist makes an edit return
 * false and a read return an empty line, while insertion moves it into range.
 */
#include "editor/code_document.h"

code_document::code_document(std::shared_ptr<const syntax_colourer> colourer, char_filter accepts)
    : colourer_(std::move(colourer)), accepts_(std::move(accepts))
{
}

coloured_line code_document::coloured(const std::string& text) const
{
    coloured_line line{text, {}};
    colourer_->colour_line(line);
    return line;
}

void code_document::add_line(const std::string& text)
{
    lines_.push_back(coloured(text));
    changed();
}

void code_document::clear()
{
    lines_.clear();
    changed();
}

bool code_document::accepts_char(char32_t c) const
{
    return accepts_(c);
}

void code_document::insert_line(int row, const std::string& text)
{
    // With three lines, row 7 becomes 3 and appends, and row -1 becomes 0.
    const int at = std::clamp(row, 0, line_count());
    lines_.insert(lines_.begin() + at, coloured(text));
    changed();
}

bool code_document::remove_line(int row)
{
    if (!exists(row))
        return false;
    lines_.erase(lines_.begin() + row);
    changed();
    return true;
}

int code_document::line_count() const
{
    return static_cast<int>(lines_.size());
}

line_text code_document::get_line(int row) const
{
    if (!exists(row))
        return {};
    return {lines_[static_cast<std::size_t>(row)].text, true};
}

const coloured_line& code_document::get_coloured_line(int row) const
{
    // Static so that the returned reference outlives the call.
    static const coloured_line none{};
    return exists(row) ? lines_[static_cast<std::size_t>(row)] : none;
}

bool code_document::set_line(int row, const std::string& text)
{
    if (!exists(row))
        return false;
    // The line still holds its old colours when it is coloured again, so colour_line must replace
    // them, not add to them.
    coloured_line& line = lines_[static_cast<std::size_t>(row)];
    line.text = text;
    colourer_->colour_line(line);
    changed();
    return true;
}

std::vector<int> code_document::marked_lines() const
{
    return {};
}

bool printable_ascii(char32_t c)
{
    return c >= 0x20 && c <= 0x7E;
}
