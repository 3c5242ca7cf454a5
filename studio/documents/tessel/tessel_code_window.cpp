/*
 * Translates between the rows of the code window and the lines of the source, and decides where
 * the arrow, breakpoints and line numbers appear. Row questions go to the display lines and run
 * questions to the debug session; the window keeps no state of its own about either.
 */
#include "documents/tessel/tessel_code_window.h"

#include "debugger/breakpoints.h"
#include "debugger/tessel_debug_session.h"
#include "documents/tessel/tessel_display_lines.h"

// The base class is initialised first and gets a copy of `display`; only then is the pointer moved
// into the member.
Tessel_code_window::Tessel_code_window(window& owner, const drawing_resources& resources,
                                       std::shared_ptr<Tessel_display_lines> display,
                                       const breakpoints& marks, const Tessel_debug_session& session)
    : debugger_code_window(owner, resources, display), display_(std::move(display)), marks_(marks),
      session_(session)
{
}

bool Tessel_code_window::showing_opcodes() const
{
    return display_->showing_opcodes();
}

std::optional<int> Tessel_code_window::arrow_row() const
{
    const auto line = session_.current_line();
    if (!line)
        return std::nullopt;
    // Falls back to the source line's row when no opcode row holds the position, as when opcodes
    // are hidden.
    if (const auto row = display_->element_row(session_.position()))
        return row;
    return display_->display_row(*line);
}

int Tessel_code_window::row_of_line(int line) const
{
    return display_->display_row(line);
}

std::optional<int> Tessel_code_window::line_of_row(int row) const
{
    if (!display_->is_source_row(row))
        return std::nullopt;
    return display_->source_line(row);
}

bool Tessel_code_window::has_breakpoint(int row) const
{
    // The display lines count a negative row as a source row and return it unchanged, and the cast
    // would turn -1 into a huge line number.
    return row >= 0 && display_->is_source_row(row) &&
           marks_.contains(static_cast<unsigned>(display_->source_line(row)));
}

std::optional<int> Tessel_code_window::current_line() const
{
    if (session_.debugging())
        return arrow_row();
    // With no debugging under way, the line where the last run failed is marked instead.
    if (const auto failed = session_.failed_line())
        return display_->display_row(*failed);
    return std::nullopt;
}

std::optional<int> Tessel_code_window::line_number(int row) const
{
    if (!display_->is_source_row(row))
        return std::nullopt;
    return display_->source_line(row) + 1;
}

bool Tessel_code_window::text_locked() const
{
    return session_.debugging() || display_->showing_opcodes();
}

bool Tessel_code_window::current_line_skipped() const
{
    return session_.skipping();
}
