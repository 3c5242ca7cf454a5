/*
 * Checks find_text against one three-line document, by a table of start, direction and case rule
 * with the position each search must return, or nullopt for no match.
 */
#include "editor_fixture.h"

#include "editor/text_search.h"

#include <gtest/gtest.h>

#include <optional>

TEST(text_search, finds_forward_and_back_round_the_end)
{
    const auto doc = make_document({"Alpha beta", "gamma ALPHA alpha", "delta"});
    struct search {
        const char* sought;
        text_position from;
        bool forward;
        bool match_case;
        std::optional<text_position> found;
    };
    // A forward search accepts a match at its start, as {0, 0} finds {0, 0}; a backward one takes
    // only matches before it, so from {1, 12} it finds {1, 6}. An empty sought text finds nothing.
    const std::vector<search> cases{
        {"alpha", {0, 0}, true, false, text_position{0, 0}},
        {"alpha", {0, 1}, true, false, text_position{1, 6}},
        {"alpha", {1, 7}, true, false, text_position{1, 12}},
        {"alpha", {1, 13}, true, false, text_position{0, 0}},  // round the end
        {"ALPHA", {0, 0}, true, true, text_position{1, 6}},
        {"alpha", {1, 7}, true, true, text_position{1, 12}},
        {"Alpha", {0, 1}, true, true, text_position{0, 0}},  // round to the part before the start
        {"alpha", {1, 12}, false, false, text_position{1, 6}},
        {"alpha", {1, 6}, false, false, text_position{0, 0}},
        {"alpha", {0, 0}, false, false, text_position{1, 12}},  // round the start
        {"delta", {2, 5}, false, true, text_position{2, 0}},
        {"eta", {2, 1}, false, false, text_position{0, 7}},
        {"zeta", {0, 0}, true, false, std::nullopt},
        {"ALPHA", {1, 7}, false, true, text_position{1, 6}},
        {"", {0, 0}, true, false, std::nullopt},
    };
    for (const search& c : cases)
        EXPECT_EQ(find_text(*doc, c.sought, c.from, c.forward, c.match_case), c.found)
            << c.sought << " from " << c.from.row << ":" << c.from.column << (c.forward ? " forward" : " back");
    // A document without lines has no row 0, yet a search from {0, 0} must return nullopt.
    EXPECT_EQ(find_text(*make_document({}), "a", {0, 0}, true, false), std::nullopt);
}
