/*
 * Passes each breakpoint call on the listing to the block that owns the line, with the line
 * renumbered for that block.
 */
#include "documents/spend/spend_breakpoint_adapter.h"

#include "documents/script/sourcecode_block.h"

spend_breakpoint_adapter::spend_breakpoint_adapter(sourcecode_block& unlocking, sourcecode_block& locking)
    : unlocking_(unlocking), locking_(locking)
{
}

spend_breakpoint_adapter::mapped spend_breakpoint_adapter::map(unsigned line) const
{
    const auto boundary = static_cast<unsigned>(unlocking_.lines->line_count());
    if (line < boundary)
        return {*unlocking_.marks, line};
    return {*locking_.marks, line - boundary};
}

std::size_t spend_breakpoint_adapter::count() const
{
    return unlocking_.marks->count() + locking_.marks->count();
}

void spend_breakpoint_adapter::add(unsigned line)
{
    const mapped m = map(line);
    m.marks.add(m.line);
}

void spend_breakpoint_adapter::remove(unsigned line)
{
    const mapped m = map(line);
    m.marks.remove(m.line);
}

bool spend_breakpoint_adapter::contains(unsigned line) const
{
    const mapped m = map(line);
    return m.marks.contains(m.line);
}
