/*
 * Joins two scripts into one run of lines and maps a joined line back to its script. The unlocking
 * count is the only boundary between them, so it must change whenever unlocking lines are added or
 * removed.
 */
#include "workbench/spend_listing.h"

std::string_view spend_block_name(spend_block block)
{
    return block == spend_block::unlocking ? "unlocking" : "locking";
}

spend_block spend_listing::block_of(std::size_t line) const
{
    return line < unlocking_count ? spend_block::unlocking : spend_block::locking;
}

std::size_t spend_listing::line_in_block(std::size_t line) const
{
    return line < unlocking_count ? line : line - unlocking_count;
}

spend_listing join_spend(const std::vector<std::string>& unlocking, const std::vector<std::string>& locking)
{
    spend_listing listing{unlocking, unlocking.size()};
    listing.lines.insert(listing.lines.end(), locking.begin(), locking.end());
    return listing;
}

bool stack_top_is_true(const script_engine& engine)
{
    // The empty test comes first because back() on an empty stack is undefined.
    return !engine.main_stack.empty() && cast_to_bool(engine.main_stack.back());
}
