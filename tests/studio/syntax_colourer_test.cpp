/*
 * Checks how a line of source is split into coloured runs, each a start, a length and a colour.
 * Each case passes one line through colour_line and compares the complete list, so a missing or
 * extra run fails too. The script and tessel colourers are tested as they are built, and a bare
 * syntax_colourer shows how word classes get their colours.
 */
#include "documents/script/script_colourer.h"
#include "documents/tessel/tessel_colourer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr colour black = rgb(0, 0, 0);
constexpr colour green = rgb(0, 153, 0);
constexpr colour blue = rgb(0, 0, 255);
constexpr colour purple = rgb(165, 105, 189);

struct colouring_case {
    const char* name;
    std::string text;
    std::vector<colour_run> runs;
};

std::vector<colour_run> coloured(const syntax_colourer& c, const std::string& text)
{
    // The line starts with a run already in it: colour_line has to replace the runs, not append to
    // them, or the empty line, which expects none, would keep this one.
    coloured_line line{text, {{0, 1, black}}};
    c.colour_line(line);
    return line.runs;
}

void expect_runs(const syntax_colourer& colourer, const std::vector<colouring_case>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(coloured(colourer, c.text), c.runs) << c.name << ": \"" << c.text << "\"";
}

}  // namespace

// Blanks get no run, and a hash ends a word even without a space: abc#def ghi gives abc at 0 and,
// from 3, one comment run of 8 characters.
TEST(syntax_colourer, script_lines)
{
    expect_runs(*script_colourer(),
                {
                    {"opcodes and comment", "OP_DUP OP_HASH160 # check", {{0, 6, blue}, {7, 10, blue}, {18, 7, green}}},
                    {"short names", "DUP 1 -1", {{0, 3, blue}, {4, 1, blue}, {6, 2, blue}}},
                    {"aliases", "OP_TRUE NOP2 1NEGATE", {{0, 7, blue}, {8, 4, blue}, {13, 7, blue}}},
                    {"comma joins the word", "OP_DUP, OP_1", {{0, 7, black}, {8, 4, blue}}},
                    {"unknown word and hex", "0x0102 OP_dup", {{0, 6, black}, {7, 6, black}}},
                    {"hash inside a word", "abc#def ghi", {{0, 3, black}, {3, 8, green}}},
                    {"opcode before a hash", "OP_ADD#x", {{0, 6, blue}, {6, 2, green}}},
                    {"tabs and spaces separate", "\tOP_ADD  \tOP_SUB ", {{1, 6, blue}, {10, 6, blue}}},
                    {"whole comment line", "# all of it", {{0, 11, green}}},
                    {"empty line", "", {}},
                    {"blank line", "   ", {}},
                });
}

// Only whole words match, and case counts: Verify is coloured but AssertVerify is not, and if(x)
// stays one black run of five because no space divides it.
TEST(syntax_colourer, tessel_lines)
{
    expect_runs(*tessel_colourer(),
                {
                    {"call without space", "if(x)", {{0, 5, black}}},
                    {"keyword then space", "if (x)", {{0, 2, blue}, {3, 3, black}}},
                    {"builtin", "y = SHA256 x # hash",
                     {{0, 1, black}, {2, 1, black}, {4, 6, purple}, {11, 1, black}, {13, 6, green}}},
                    {"case matters", "IF Else else", {{0, 2, black}, {3, 4, black}, {8, 4, blue}}},
                    // Exactly the compiler's keywords and built-in names.
                    {"compiler words", "Assert Verify size AssertVerify true false tos",
                     {{0, 6, blue}, {7, 6, purple}, {14, 4, purple}, {19, 12, black}, {32, 4, blue}, {37, 5, blue},
                      {43, 3, blue}}},
                });
}

TEST(syntax_colourer, class_without_colour_uses_default)
{
    syntax_colourer c;
    // Class 3 gets no colour, so w comes out in the default black. The hash starts no comment here
    // either: #x is a black run of two.
    c.add_word("w", 3);
    EXPECT_TRUE(c.set_class_colour(1, blue));
    EXPECT_FALSE(c.set_class_colour(1, green)) << "a class keeps its first colour";
    c.add_word("v", 1);
    EXPECT_EQ(coloured(c, "w v #x"), (std::vector<colour_run>{{0, 1, black}, {2, 1, blue}, {4, 2, black}}));
}
