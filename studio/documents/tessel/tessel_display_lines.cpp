/*
 * Places rows of generated opcodes between the lines of a source document without touching that
 * document. show_opcodes builds tables that map rows to source lines and back, and hide_opcodes
 * empties them. While opcodes are hidden, calls pass straight to the source with unchanged
 * numbers; while they are shown, reads go through the tables and edits are refused.
 */
#include "documents/tessel/tessel_display_lines.h"

#include "debugger/tessel_program.h"

#include <tessel/script_element.h>

#include <algorithm>

// source_ is declared before source_changes_, so it is already set when the subscription is made
// through it.
Tessel_display_lines::Tessel_display_lines(std::shared_ptr<multi_line_document> source)
    : source_(std::move(source)), source_changes_(source_->on_change([this] { changed(); }))
{
}

void Tessel_display_lines::show_opcodes(const Tessel_program& program, const std::vector<script_element>& elements)
{
    const int lines = source_->line_count();
    opcode_lines_.clear();
    opcode_first_.clear();
    std::vector<std::vector<int>> under(static_cast<std::size_t>(lines));
    // Each pass handles one statement's elements, from first up to but not including last.
    // statement_end must return more than it is given, or the loop would not end, and `elements`
    // must have an entry for each element of the program.
    for (std::size_t first = 0; first < program.size();) {
        const std::size_t last = program.statement_end(first);
        coloured_line line;
        for (std::size_t i = first; i < last; ++i) {
            if (i > first)
                line.text += ' ';
            line.text += elements[i].listing_text();
        }
        line.runs.push_back({0, static_cast<std::int32_t>(line.text.size()), opcode_colour});
        const int at = std::clamp(program.line(first), 0, std::max(lines - 1, 0));
        under[static_cast<std::size_t>(at)].push_back(static_cast<int>(opcode_lines_.size()));
        opcode_lines_.push_back(std::move(line));
        opcode_first_.push_back(first);
        first = last;
    }
    rows_.clear();
    source_row_.assign(static_cast<std::size_t>(lines), 0);
    opcode_row_.assign(opcode_lines_.size(), 0);
    for (int line = 0; line < lines; ++line) {
        source_row_[static_cast<std::size_t>(line)] = static_cast<int>(rows_.size());
        rows_.push_back({line, -1});
        for (const int k : under[static_cast<std::size_t>(line)]) {
            opcode_row_[static_cast<std::size_t>(k)] = static_cast<int>(rows_.size());
            rows_.push_back({line, k});
        }
    }
    // Set once the tables are complete and before listeners are told, since they may read the rows
    // at once.
    showing_ = true;
    changed();
}

void Tessel_display_lines::hide_opcodes()
{
    // Cleared before listeners are told, so they read the source's own rows again.
    showing_ = false;
    rows_.clear();
    opcode_lines_.clear();
    opcode_first_.clear();
    opcode_row_.clear();
    source_row_.clear();
    changed();
}

int Tessel_display_lines::display_row(int source_line) const
{
    // A line outside the table comes back unchanged, as it does while opcodes are hidden.
    if (!showing_ || source_line < 0 || source_line >= static_cast<int>(source_row_.size()))
        return source_line;
    return source_row_[static_cast<std::size_t>(source_line)];
}

int Tessel_display_lines::source_line(int display_row) const
{
    if (!showing_ || display_row < 0 || display_row >= static_cast<int>(rows_.size()))
        return display_row;
    return rows_[static_cast<std::size_t>(display_row)].source_line;
}

bool Tessel_display_lines::is_source_row(int display_row) const
{
    if (!showing_ || display_row < 0 || display_row >= static_cast<int>(rows_.size()))
        return true;
    return rows_[static_cast<std::size_t>(display_row)].opcodes < 0;
}

std::optional<int> Tessel_display_lines::element_row(std::size_t element) const
{
    // An element before the first opcode row has none; this test also keeps the index below from
    // becoming -1.
    if (!showing_ || opcode_first_.empty() || element < opcode_first_.front())
        return std::nullopt;
    // Finds the last row that starts at or before the element. With first elements {0, 3, 7},
    // element 5 stops at index 2, and one less gives row 1, which holds 3 to 6. An element past
    // the end gets the last row.
    const auto next = std::upper_bound(opcode_first_.begin(), opcode_first_.end(), element);
    return opcode_row_[static_cast<std::size_t>(next - opcode_first_.begin() - 1)];
}

bool Tessel_display_lines::accepts_char(char32_t c) const
{
    return !showing_ && source_->accepts_char(c);
}

void Tessel_display_lines::insert_line(int row, const std::string& text)
{
    if (!showing_)
        source_->insert_line(row, text);
}

bool Tessel_display_lines::remove_line(int row)
{
    return !showing_ && source_->remove_line(row);
}

int Tessel_display_lines::line_count() const
{
    return showing_ ? static_cast<int>(rows_.size()) : source_->line_count();
}

line_text Tessel_display_lines::get_line(int row) const
{
    if (!showing_)
        return source_->get_line(row);
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    const auto& r = rows_[static_cast<std::size_t>(row)];
    if (r.opcodes < 0)
        return source_->get_line(r.source_line);
    return {opcode_lines_[static_cast<std::size_t>(r.opcodes)].text, true};
}

const coloured_line& Tessel_display_lines::get_coloured_line(int row) const
{
    if (!showing_)
        return source_->get_coloured_line(row);
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return empty_;
    const auto& r = rows_[static_cast<std::size_t>(row)];
    if (r.opcodes < 0)
        return source_->get_coloured_line(r.source_line);
    return opcode_lines_[static_cast<std::size_t>(r.opcodes)];
}

bool Tessel_display_lines::set_line(int row, const std::string& text)
{
    return !showing_ && source_->set_line(row, text);
}

bool Tessel_display_lines::line_mark(int row) const
{
    // Marks are neither shown nor set while opcodes are, because row numbers then no longer match
    // the source's.
    return !showing_ && source_->line_mark(row);
}

void Tessel_display_lines::set_line_mark(int row, bool marked)
{
    if (!showing_)
        source_->set_line_mark(row, marked);
}
