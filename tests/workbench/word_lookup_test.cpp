/*
 * Checks what an editor shows about words in scripts and Tessel programs: finding the word at a
 * position, describing it, and offering completions. Tessel variables are found by scanning the
 * text, and that list feeds both the descriptions and the completions. Because the scan does not
 * compile, its names and their order are also compared with the compiler's own symbols.
 */
#include "workbench/opcode_table.h"
#include "workbench/tessel_variables.h"
#include "workbench/word_lookup.h"

#include "workbench/tessel_compile.h"

#include <tessel/tessel_compiler.h>
#include <tessel/tessel_words.h>

#include <memory>

#include <gtest/gtest.h>

TEST(word_lookup, hovering_describes_opcodes_pushes_and_tessel_words)
{
    // Gives a slot 0 and b slot 1, which the case for b relies on.
    const std::vector<tessel_variable> variables = tessel_variables("a = 1;\nb = a + 2;\n");
    // Names work without OP_, and OP_TRUE is shown under its main name OP_1. 1000 is 0x03e8,
    // pushed low byte first as e803, while 0x76 is a raw byte and so the opcode itself. Unknown
    // words give an empty text.
    const struct {
        bool tessel;
        std::string word, expected;
    } cases[] = {
        {false, "OP_EQUALVERIFY", "OP_EQUALVERIFY (0x88): x1 x2 -> (fails unless their bytes are equal)"},
        {false, "DUP", "OP_DUP (0x76): x -> x x"},
        {false, "OP_TRUE", "OP_1 (0x51): -> 1"},
        {false, "OP_NOP", "OP_NOP (0x61): does nothing"},
        {false, "16", "OP_16 (0x60): -> 16"},
        {false, "'hi'", "push of 2 bytes: hex 6869, number 26984, text \"hi\""},
        {false, "1000", "push of 2 bytes: hex e803, number 1000"},
        {false, "0x76", "OP_DUP (0x76): x -> x x"},
        {false, "FOO", ""},
        {true, "cat", "function cat: compiles to OP_CAT (0x7e), 2 arguments"},
        {true, "Verify", "procedure Verify: compiles to OP_VERIFY (0x69), 1 argument"},
        {true, "b", "variable b: alternate-stack slot 1 (from the bottom), first assigned on line 2"},
        {true, "if", "keyword if"},
        {true, "zz", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tessel ? describe_tessel_word(c.word, variables) : describe_script_word(c.word), c.expected)
            << c.word;
}

TEST(word_lookup, words_are_found_as_the_notation_and_the_compiler_split_them)
{
    // A value none of the lookups should return, so the check on first proves that it was set.
    std::size_t first = 99;
    // Position 4 lies inside the word, and first receives where the word begins, 2.
    EXPECT_EQ(script_word_at("1 'ab'\tOP_ADD # OP_DUP", 4, first), "'ab'");
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(script_word_at("1 'ab'\tOP_ADD # OP_DUP", 8, first), "OP_ADD");
    EXPECT_EQ(script_word_at("1 'ab'\tOP_ADD # OP_DUP", 18, first), "") << "a comment";
    // The # at position 4 starts a comment although a quote is open, so position 5 holds no word.
    EXPECT_EQ(script_word_at("1 'a#b'", 5, first), "") << "a comment, even within quotes";
    EXPECT_EQ(tessel_word_at("x = cat(y1, z);", 9, first), "y1");
    EXPECT_EQ(first, 8u);
}

// Variables come in the order of their first assignment, which gives their
// slots, a loop's variable among them; comparisons, comments and tos are
// no assignments.
TEST(word_lookup, tessel_variables_are_their_first_assignments)
{
    const std::vector<tessel_variable> found =
        tessel_variables("# n = 0\nn = 3;\nif (n == 3) { m = n >= 1; }\ntos = n;\n  n = n - 1; k=2;\n"
                         "for i in [1..2] { k = k + i; }\n");
    std::vector<std::string> names;
    // Written as name@line:first-last#slot. Lines and columns count from 0 and last is one past
    // the name, so m in the third line gives m@2:14-15#1. The hover text counts lines from 1
    // instead.
    for (const tessel_variable& v : found)
        names.push_back(v.name + "@" + std::to_string(v.line) + ":" + std::to_string(v.first) + "-" +
                        std::to_string(v.last) + "#" + std::to_string(v.slot));
    EXPECT_EQ(names, (std::vector<std::string>{"n@1:0-1#0", "m@2:14-15#1", "k@4:13-14#2", "i@5:4-5#3"}));
}

// Read from the text alone, the variables and their slots are those the
// compiler gives.
TEST(word_lookup, tessel_variables_agree_with_the_compiler)
{
    // Between them these have assignments inside branches and loops, one in a comment that must
    // not count, and some without spaces.
    const char* programs[] = {
        "n = 3;\nm = 0;\nif (n > 2) {\n  n = n - 1;\n} else { m = 1; }\ntos = n * 10;\n",
        "a = 1;\nfor i in [1..2] {\n  a = a + i;  # b = 0\n}\nb = 5;\n",
        "x=1; y = x+1;z=y;\nif (z == 2) { z = 0; }\n",
    };
    for (const char* program : programs) {
        // A new compiler for each program keeps symbols from carrying over. The cast is needed to
        // reach symbols, which compile_tessel has to fill first.
        const std::unique_ptr<Tessel_compiler> compiler(static_cast<Tessel_compiler*>(create_Tessel_compiler()));
        compiler->set_options(0);
        std::string listing;
        ASSERT_TRUE(compile_tessel(*compiler, program, listing).ok) << program;
        std::vector<std::string> scanned;
        for (const tessel_variable& v : tessel_variables(program))
            scanned.push_back(v.name);
        // Order is compared as well as names, because a variable's place in the list is its slot.
        EXPECT_EQ(scanned, compiler->symbols.names) << program;
    }
}

// The lists an editor offers are the tables themselves.
TEST(word_lookup, completions_hold_every_opcode_and_tessel_word)
{
    std::set<std::string> script;
    for (const completion_word& w : script_completions())
        script.insert(w.word);
    // Checks that the table's words are contained, so the completions may hold more, such as the
    // short forms without OP_.
    for (const auto& [word, opcode] : opcode_table())
        EXPECT_TRUE(script.contains(word)) << word;
    EXPECT_TRUE(script.contains("OP_CHECKSIG") && script.contains("CHECKSIG"));

    std::set<std::string> tessel;
    for (const completion_word& w : tessel_completions(tessel_variables("v = 1;")))
        tessel.insert(w.word);
    for (const std::string_view word : tessel_keywords)
        EXPECT_TRUE(tessel.contains(std::string(word))) << word;
    for (const builtin& b : tessel_functions)
        EXPECT_TRUE(tessel.contains(std::string(b.name))) << b.name;
    // Beside the built-in words, the variables of the program passed in are offered too.
    EXPECT_TRUE(tessel.contains("v") && tessel.contains("Verify") && tessel.contains("tos"));
}
