#include "workbench/script_format.h"

#include <gtest/gtest.h>

TEST(script_format, lays_out_words_and_comments_without_changing_the_bytes)
{
    const struct {
        std::string line, expected;
    } cases[] = {
        {"  1   2\tOP_ADD  ", "  1 2 OP_ADD"},
        {"OP_DUP     # keep   it  ", "OP_DUP # keep   it"},
        {"\t# only a comment\t", "\t# only a comment"},
        {"   ", ""},
        {"'ab'   OP_SIZE", "'ab' OP_SIZE"},
        // Lines that do not compile stay as they are.
        {"1   FOO", "1   FOO"},
        {"1  'a#b'", "1  'a#b'"},  // "#" begins a comment even inside quotes
        {"OP_PUSHDATA1   0x02   0xab", "OP_PUSHDATA1   0x02   0xab"},
        {"OP_1 OP_2", "OP_1 OP_2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_script_line(c.line), c.expected) << c.line;
}
