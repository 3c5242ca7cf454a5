/*
 * Answers the code window's questions about a row from the view's breakpoints and session. It
 * keeps no state of its own, so the answers follow each debugging command.
 */
#include "documents/script/script_code_window.h"

#include "debugger/breakpoints.h"
#include "debugger/script_debug_session.h"

script_code_window::script_code_window(window& owner, const drawing_resources& resources,
                                       std::shared_ptr<multi_line_document> doc,
                                       const breakpoints& marks, const script_debug_session& session)
    : debugger_code_window(owner, resources, std::move(doc)), marks_(marks), session_(session)
{
}

bool script_code_window::has_breakpoint(int row) const
{
    // The sign is tested first, since -1 would turn into a huge unsigned row.
    return row >= 0 && marks_.contains(static_cast<unsigned>(row));
}

std::optional<int> script_code_window::arrow_row() const
{
    // Fast Execute without debugging also leaves a line to go on from.
    return session_.current_line();
}

std::optional<int> script_code_window::current_line() const
{
    if (const auto line = arrow_row())
        return line;
    return session_.failed_line();
}

bool script_code_window::text_locked() const
{
    return session_.debugging();
}

bool script_code_window::current_line_skipped() const
{
    return session_.skipping();
}
