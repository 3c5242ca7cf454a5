/*
 * Keeps the text of a script block and its breakpoints in step, and turns the pair into a script
 * file and back. Edits change the text and shift a breakpoint set that the block and its lines
 * share. Reading parses a whole stream and loads the result over the old content; writing takes a
 * snapshot of the block, checks it and only then formats it.
 */
#include "documents/script/sourcecode_block.h"

#include "toolkit/text.h"
#include "workbench/script_file.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>

block_lines::block_lines(breakpoint_set& marks, std::shared_ptr<const syntax_colourer> colourer)
    : code_document(std::move(colourer), printable_ascii), marks_(marks)
{
}

void block_lines::insert_line(int row, const std::string& text)
{
    // The row is clamped before either call, so that the breakpoints shift at the row where the
    // text goes in: with three lines, row 9 becomes row 3 for both.
    const int at = std::clamp(row, 0, line_count());
    marks_.line_inserted(static_cast<unsigned>(at));
    code_document::insert_line(at, text);
}

bool block_lines::remove_line(int row)
{
    if (!code_document::remove_line(row))
        return false;
    // The breakpoints shift only once the text has gone, so a refused removal leaves them as they
    // were.
    marks_.line_removed(static_cast<unsigned>(row));
    return true;
}

bool block_lines::line_mark(int row) const
{
    // A negative row is ruled out before the cast, which would turn -1 into a huge line number.
    return row >= 0 && marks_.contains(static_cast<unsigned>(row));
}

void block_lines::set_line_mark(int row, bool marked)
{
    if (row < 0 || row >= line_count())
        return;
    if (marked)
        marks_.add(static_cast<unsigned>(row));
    else
        marks_.remove(static_cast<unsigned>(row));
}

// The lines take a reference to the breakpoint set, so marks must stay declared before lines in
// the class: members are built in that order.
sourcecode_block::sourcecode_block(std::shared_ptr<const syntax_colourer> colourer)
    : marks(std::make_shared<breakpoint_set>()), lines(std::make_shared<block_lines>(*marks, std::move(colourer)))
{
}

void sourcecode_block::add_line(int, const std::string& text)
{
    lines->add_line(text);
}

void sourcecode_block::add_breakpoint(int line)
{
    if (line >= 0)
        marks->add(static_cast<unsigned>(line));
}

void sourcecode_block::clear()
{
    lines->clear();
    marks->clear();
}

void sourcecode_block::load(const script_file& file)
{
    clear();
    lines->reserve(file.lines.size());
    for (const std::string& line : file.lines)
        lines->add_line(line);
    // File indexes are 64 bits wide and rows are int, so larger ones are dropped before the cast
    // could change them. They are not compared with the number of lines.
    for (const std::uint64_t line : file.breakpoints)
        if (line <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            add_breakpoint(static_cast<int>(line));
    stray_line = file.stray_line;
}

std::vector<std::string> sourcecode_block::stray_warnings(const std::string& name) const
{
    if (!stray_line)
        return {};
    return {stray_breakpoint_warning(name, stray_line)};
}

script_file sourcecode_block::contents() const
{
    script_file file;
    file.lines.reserve(static_cast<std::size_t>(lines->line_count()));
    for (int row = 0; row < lines->line_count(); ++row)
        file.lines.push_back(lines->get_line(row).text);
    file.breakpoints.insert(marks->lines().begin(), marks->lines().end());
    return file;
}

bool read_block(std::istream& in, sourcecode_block& block, std::wstring& error)
{
    // The stream is read to its end before the block is touched, so a failed read keeps the old
    // content.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = L"Unable to read from file.";
        return false;
    }
    block.load(parse_script_file(text));
    return true;
}

bool write_block(std::ostream& out, const sourcecode_block& block, std::wstring& error)
{
    const script_file contents = block.contents();
    if (const std::string problem = script_file_problem(contents); !problem.empty()) {
        error = to_wide(problem);
        return false;
    }
    out << format_script_file(contents);
    if (!out) {
        error = L"Unable to write to file.";
        return false;
    }
    return true;
}
