/*
 * Presents two blocks as one run of rows by translating each row into a block and a row within it.
 * Nothing is copied: reads, edits and marks go straight to the owning block, and a change in
 * either block is reported as a change of the listing. The one piece of state is a count of
 * locking lines just removed at the boundary, which decides where the next insertion there
 * belongs.
 */
#include "documents/spend/spend_listing_document.h"

#include "documents/script/sourcecode_block.h"

#include <algorithm>

spend_listing_document::spend_listing_document(sourcecode_block& unlocking, sourcecode_block& locking)
    : unlocking_(unlocking), locking_(locking)
{
    // The subscriptions are kept in a member because their callbacks use this listing.
    for (sourcecode_block* block : {&unlocking_, &locking_})
        block_changes_.push_back(block->lines->on_change([this] { changed(); }));
}

int spend_listing_document::boundary() const
{
    return unlocking_.lines->line_count();
}

spend_block spend_listing_document::block_of(int row) const
{
    return row < boundary() ? spend_block::unlocking : spend_block::locking;
}

spend_listing_document::place spend_listing_document::locate(int row) const
{
    const int u = boundary();
    if (row < u)
        return {*unlocking_.lines, row};
    return {*locking_.lines, row - u};
}

bool spend_listing_document::accepts_char(char32_t c) const
{
    return unlocking_.lines->accepts_char(c);
}

int spend_listing_document::line_count() const
{
    return boundary() + locking_.lines->line_count();
}

line_text spend_listing_document::get_line(int row) const
{
    const place p = locate(row);
    return p.lines.get_line(p.row);
}

const coloured_line& spend_listing_document::get_coloured_line(int row) const
{
    const place p = locate(row);
    return p.lines.get_coloured_line(p.row);
}

bool spend_listing_document::set_line(int row, const std::string& text)
{
    // Changing a line's text ends a run of removals, so a later insertion at the boundary joins
    // the unlocking block again.
    heads_removed_ = 0;
    const place p = locate(row);
    return p.lines.set_line(p.row, text);
}

void spend_listing_document::insert_line(int row, const std::string& text)
{
    const int u = boundary();
    const int at = std::clamp(row, 0, line_count());
    // With 3 unlocking lines, removing row 3 sets the count to 1. An insertion at row 3 then
    // returns to the locking block and brings the count to 0, so a second one there extends the
    // unlocking block.
    const bool head_put_back = at == u && heads_removed_ > 0;
    // When both blocks are empty this is false, so the first line goes to the unlocking block.
    const bool first_locking_line = at == u && u > 0 && locking_.lines->line_count() == 0;
    heads_removed_ = head_put_back ? heads_removed_ - 1 : 0;
    if (at < u || (at == u && !head_put_back && !first_locking_line))
        unlocking_.lines->insert_line(at, text);
    else
        locking_.lines->insert_line(at - u, text);
}

bool spend_listing_document::remove_line(int row)
{
    // Must be worked out before the removal moves the boundary. With 3 unlocking lines, removing
    // row 2 makes the boundary 2, and the row would then pass for the first locking line.
    const bool locking_head = row == boundary() && locking_.lines->line_count() > 0;
    const place p = locate(row);
    if (!p.lines.remove_line(p.row))
        return false;
    heads_removed_ = locking_head ? heads_removed_ + 1 : 0;
    return true;
}

bool spend_listing_document::line_mark(int row) const
{
    const place p = locate(row);
    return p.lines.line_mark(p.row);
}

void spend_listing_document::set_line_mark(int row, bool marked)
{
    const place p = locate(row);
    p.lines.set_line_mark(p.row, marked);
}
