/*
 * Keeps breakpoint rows in an ordered set and moves them along when rows of the text are inserted
 * or removed.
 */
#include "debugger/breakpoints.h"

#include <vector>

void toggle_breakpoint(breakpoints& marks, unsigned line)
{
    if (marks.contains(line))
        marks.remove(line);
    else
        marks.add(line);
}

void breakpoint_set::add(unsigned line)
{
    lines_.insert(line);
}

void breakpoint_set::remove(unsigned line)
{
    lines_.erase(line);
}

void breakpoint_set::clear()
{
    lines_.clear();
}

void breakpoint_set::line_inserted(unsigned row)
{
    shift_from(row, false);
}

void breakpoint_set::line_removed(unsigned row)
{
    shift_from(row, true);
}

void breakpoint_set::shift_from(unsigned row, bool removed)
{
    const auto first = lines_.lower_bound(row);
    if (first == lines_.end())
        return;
    // The marks are taken out before any goes back, so a moved one cannot merge with one not yet
    // moved. Removing row 3 from {2, 3, 5} leaves {2, 4}.
    std::vector<unsigned> moved(first, lines_.end());
    lines_.erase(first, lines_.end());
    for (const unsigned line : moved)
        if (!removed)
            lines_.insert(line + 1);
        else if (line != row)
            lines_.insert(line - 1);
}
