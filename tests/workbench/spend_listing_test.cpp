/*
 * Checks that two scripts joined into one listing can be mapped back to their own blocks and
 * lines.
 */
#include "workbench/spend_listing.h"

#include <gtest/gtest.h>

TEST(spend_listing, numbers_listing_lines_by_block)
{
    const spend_listing listing = join_spend({"a", "b", "c"}, {"d", "e"});
    EXPECT_EQ(listing.lines, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(listing.block_of(2), spend_block::unlocking);
    EXPECT_EQ(listing.line_in_block(2), 2u);
    EXPECT_EQ(listing.block_of(3), spend_block::locking);
    EXPECT_EQ(listing.line_in_block(4), 1u);
    EXPECT_EQ(spend_block_name(spend_block::locking), "locking");
}
