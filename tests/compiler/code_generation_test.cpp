/*
 * Pins down what small programs compile to, as the joined words of the listing or as the exact
 * error message. Most tests hand a table of source and expected text to check_all, which compiles
 * each row by itself; words_after cuts out the code of a single statement that depends on earlier
 * ones. The StackLayout tests fix how variables live on the alt stack and how the symbol table
 * numbers them. A change in the generated code shows up here word for word, even when the program
 * would still leave the same stacks.
 */
#include "compiler_test_util.h"

#include <tessel/tessel_compiler.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Holds bare pointers, so text built at run time must outlive the table that refers to it.
struct words_case {
    const char* source;
    const char* words;  // code_words of the listing, or the error message
};

// A mismatch is reported with its source text and the loop goes on, so one run shows all failing
// rows.
void check_all(const words_case* begin, const words_case* end)
{
    for (const words_case* c = begin; c != end; ++c)
        EXPECT_EQ(compiled_words(c->source), c->words) << c->source;
}

// The elements `statement` adds after `prefix`.
std::string words_after(const std::string& prefix, const std::string& statement)
{
    const std::string before = compiled_words(prefix);
    const std::string all = compiled_words(prefix + statement);
    // Code for later statements is only appended, so compiling the prefix alone must give the
    // start of the full output.
    EXPECT_TRUE(all.starts_with(before)) << all;
    // The extra 1 skips the space between the two parts. If the statement adds no words, that
    // position lies past the end, where substr would throw, so min pulls it back to give "".
    return all.substr(std::min(all.size(), before.size() + 1));
}

}  // namespace

TEST(StackLayout, ReadsAndAssignmentsFollowTheSlots)
{
    // Slots follow the order of assignment: a is at the bottom of the alt stack and c on top.
    const std::string abc = "a = 1; b = 2; c = 3;";
    EXPECT_EQ(compiled_words("x = 5; y = x;"),
              "L1 0x05 OP_TOALTSTACK OP_FROMALTSTACK OP_DUP OP_TOALTSTACK OP_TOALTSTACK");
    // Three pops leave c b a on the main stack with a on top. A copy of a goes back first, then
    // each OP_SWAP lifts b and then c above the value being read, so the slots return in their old
    // order and a remains on the main stack.
    EXPECT_EQ(words_after(abc, "tos = a;"),
              "OP_FROMALTSTACK OP_FROMALTSTACK OP_FROMALTSTACK OP_DUP OP_TOALTSTACK "
              "OP_SWAP OP_TOALTSTACK OP_SWAP OP_TOALTSTACK");
    EXPECT_EQ(words_after(abc, "tos = c;"), "OP_FROMALTSTACK OP_DUP OP_TOALTSTACK");
    // The new value lies beneath the popped slots: 9 c b a. Dropping the old a leaves 9 c b, and
    // rolling from depth 2 gives c b 9, so the three pushes restore the order a, b, c. The roll
    // depth is the number of slots above the target.
    EXPECT_EQ(words_after(abc, "a = 9;"),
              "L1 0x09 OP_FROMALTSTACK OP_FROMALTSTACK OP_FROMALTSTACK OP_DROP L1 0x02 OP_ROLL "
              "OP_TOALTSTACK OP_TOALTSTACK OP_TOALTSTACK");
    EXPECT_EQ(words_after(abc, "b = 9;"),
              "L1 0x09 OP_FROMALTSTACK OP_FROMALTSTACK OP_DROP L1 0x01 OP_ROLL OP_TOALTSTACK OP_TOALTSTACK");
    // The top slot has nothing above it, so no roll is needed.
    EXPECT_EQ(words_after(abc, "c = 9;"), "L1 0x09 OP_FROMALTSTACK OP_DROP OP_TOALTSTACK");
    EXPECT_EQ(words_after(abc, "tos = tos;"), "OP_DUP");
    // A name without a slot gets the next one on top, so nothing has to be popped first.
    EXPECT_EQ(words_after(abc, "d = 4;"), "L1 0x04 OP_TOALTSTACK");
}

TEST(StackLayout, SymbolTableDescribesTheLatestCompilation)
{
    Tessel_compiler compiler;
    compile_source(compiler, "b = 1; a = 2; if (b == 1) { a = 3; } tos = 3; b = a;");
    // Slots are numbered by first assignment: b gets 0 and a gets 1. Later assignments, inside the
    // if or after it, reuse the slot, and tos gets none.
    EXPECT_EQ(compiler.symbols.names, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(compiler.symbols.index, (std::map<std::string, std::uint64_t>{{"a", 1}, {"b", 0}}));
    EXPECT_EQ(compiler.symbols.at(1), "a");
    EXPECT_THROW(compiler.symbols.at(2), std::out_of_range);

    compile_source(compiler, "z = 1;");
    // The second compilation starts from an empty table, so z takes slot 0 and neither b nor a
    // remains.
    EXPECT_EQ(compiler.symbols.at(0), "z");
    EXPECT_EQ(compiler.symbols.index.size(), 1u);

    // Inserting a known name keeps the table consistent.
    EXPECT_EQ(compiler.symbols.insert("y"), 1u);
    // A known name returns its existing slot and is not added again.
    EXPECT_EQ(compiler.symbols.insert("z"), 0u);
    EXPECT_EQ(compiler.symbols.names, (std::vector<std::string>{"z", "y"}));
}

TEST(CodeGeneration, ExpressionsAndPrecedence)
{
    // The operators come out in postfix order. || is applied before a following %, unlike + and -,
    // and a minus sign becomes OP_NEGATE at run time, not a negative constant. Numbers are
    // little-endian with the sign in the top bit: 1000 is e803, and 255 needs a second byte, ff00.
    // Loops are unrolled, and each pass assigns the loop variable: [1..2] first creates the slot,
    // then replaces its value. A descending range such as [3..1] emits nothing, not even the slot.
    const words_case cases[] = {
        {"tos = 1 + 2 - 3;", "L1 0x01 L1 0x02 OP_ADD L1 0x03 OP_SUB"},
        {"tos = 1 - 2 * 3 / 4;", "L1 0x01 L1 0x02 L1 0x03 OP_MUL L1 0x04 OP_DIV OP_SUB"},
        {"tos = (1 - 2) % 3;", "L1 0x01 L1 0x02 OP_SUB L1 0x03 OP_MOD"},
        {"tos = 0x01 || 0x02 % 3;", "L1 0x01 L1 0x02 OP_CAT L1 0x03 OP_MOD"},
        {"tos = -1 + 2;", "L1 0x01 OP_NEGATE L1 0x02 OP_ADD"},
        {"tos = - -1;", "L1 0x01 OP_NEGATE OP_NEGATE"},
        {"tos = 1000 + 255;", "L2 0xe803 L2 0xff00 OP_ADD"},
        {"tos = 2147483647;", "L4 0xffffff7f"},
        {"tos = true; tos = false; tos = 0x;", "L1 0x01 L0 L0"},
        {"if (1 < 2 and 3 >= 4) { }", "L1 0x01 L1 0x02 OP_LESSTHAN L1 0x03 L1 0x04 OP_GREATERTHANOREQUAL "
                                      "OP_BOOLAND OP_IF OP_ENDIF"},
        {"if (!(1 <= 2) or 1 > 2) { }", "L1 0x01 L1 0x02 OP_LESSTHANOREQUAL OP_NOT L1 0x01 L1 0x02 OP_GREATERTHAN "
                                        "OP_BOOLOR OP_IF OP_ENDIF"},
        {"if (1 != 2) { } else { tos = 1; }", "L1 0x01 L1 0x02 OP_EQUAL OP_NOT OP_IF OP_ELSE L1 0x01 OP_ENDIF"},
        {"if ((1 == 1 and 2 == 2) or 0 == 1) { }", "L1 0x01 L1 0x01 OP_EQUAL L1 0x02 L1 0x02 OP_EQUAL OP_BOOLAND "
                                                   "L0 L1 0x01 OP_EQUAL OP_BOOLOR OP_IF OP_ENDIF"},
        {"if (1 == 1) { }\n\nelse { tos = 2; }", "L1 0x01 L1 0x01 OP_EQUAL OP_IF OP_ELSE L1 0x02 OP_ENDIF"},
        {"for i in [1..2] { }", "L1 0x01 OP_TOALTSTACK L1 0x02 OP_FROMALTSTACK OP_DROP OP_TOALTSTACK"},
        {"for i in [3..1] { tos = i; }", ""},
        {"for i in [0..0] { tos = i; }", "L0 OP_TOALTSTACK OP_FROMALTSTACK OP_DUP OP_TOALTSTACK"},
    };
    check_all(std::begin(cases), std::end(cases));
}

// The listing prints OP_0 and an empty push alike, but the studio shows the
// elements themselves: zero is the opcode, every other constant is data.
TEST(CodeGeneration, ConstantsBecomeOpcodeOrDataElements)
{
    const struct {
        const char* source;
        bool is_data;
        std::vector<unsigned char> data;
    } cases[] = {
        {"tos = 0;", false, {}},
        {"tos = false;", false, {}},
        {"tos = 0x;", true, {}},
        {"tos = 0x00;", true, {0x00}},
        {"tos = 1;", true, {0x01}},
        {"tos = 16;", true, {0x10}},
    };
    for (const auto& c : cases) {
        Tessel_compiler compiler;
        // compile_source fills the compiler's code as well as the listing, and the elements are
        // read from there. A failed ASSERT leaves the whole test, so later rows are not tried.
        ASSERT_TRUE(compile_source(compiler, c.source).result.first) << c.source;
        // Must hold before element 0 is read below.
        ASSERT_EQ(compiler.code.elements.size(), 1u) << c.source;
        const script_element& e = compiler.code.elements[0];
        EXPECT_EQ(e.is_data, c.is_data) << c.source;
        if (c.is_data)
            EXPECT_EQ(e.data, c.data) << c.source;
        else
            EXPECT_EQ(e.opcode, OP_0) << c.source;
    }
}

TEST(CodeGeneration, BuiltIns)
{
    // Arguments are emitted left to right with the opcode after them, except for Return, whose
    // opcode comes first. The CheckMultiSig forms take any of the argument counts tried here,
    // including none. In the last row size is accepted as a variable to assign to, but within an
    // expression it is read as the built-in, which wants a '(' and finds ')'.
    const words_case cases[] = {
        {"Verify(1)", "L1 0x01 OP_VERIFY"},
        {"CheckSequenceVerify(1)", "L1 0x01 OP_CHECKSEQUENCEVERIFY"},
        {"CheckLocktimeVerify(1)", "L1 0x01 OP_CHECKLOCKTIMEVERIFY"},
        {"CheckSigVerify(1, 2)", "L1 0x01 L1 0x02 OP_CHECKSIGVERIFY"},
        {"CheckMultiSigVerify()", "OP_CHECKMULTISIGVERIFY"},
        {"CheckMultiSigVerify(1, 2, 3)", "L1 0x01 L1 0x02 L1 0x03 OP_CHECKMULTISIGVERIFY"},
        {"Return(0x01)", "OP_RETURN L1 0x01"},
        {"tos = RIPEMD160(1) || SHA1(1) || SHA256(1) || HASH160(1) || HASH256(1);",
         "L1 0x01 OP_RIPEMD160 L1 0x01 OP_SHA1 OP_CAT L1 0x01 OP_SHA256 OP_CAT L1 0x01 OP_HASH160 OP_CAT "
         "L1 0x01 OP_HASH256 OP_CAT"},
        {"tos = CheckSig(1, 2) + CheckMultiSig() + CheckMultiSig(1);",
         "L1 0x01 L1 0x02 OP_CHECKSIG OP_CHECKMULTISIG OP_ADD L1 0x01 OP_CHECKMULTISIG OP_ADD"},
        {"tos = split(1, 2) || cat(1, 2) || xor(1, 2);",
         "L1 0x01 L1 0x02 OP_SPLIT L1 0x01 L1 0x02 OP_CAT OP_CAT L1 0x01 L1 0x02 OP_XOR OP_CAT"},
        {"tos = Bin2Num(1) + Num2Bin(1, 2) + abs(1) + max(1, 2) + min(1, 2);",
         "L1 0x01 OP_BIN2NUM L1 0x01 L1 0x02 OP_NUM2BIN OP_ADD L1 0x01 OP_ABS OP_ADD L1 0x01 L1 0x02 OP_MAX OP_ADD "
         "L1 0x01 L1 0x02 OP_MIN OP_ADD"},
        {"tos = within(1, 2, 3) + depth() + size(0x0102);",
         "L1 0x01 L1 0x02 L1 0x03 OP_WITHIN OP_DEPTH OP_ADD L2 0x0102 OP_SIZE OP_ADD"},
        // a $ name is always a name, even when it spells a built-in
        {"tos = $size;", "Compile error. Reading the environment variable size was not allowed at line: 1\n"},
        // built-in names are not reserved as variables
        {"size = 1; tos = size(size);", "Parsing error. Expected: '(', got ')' at line: 1\n"},
    };
    check_all(std::begin(cases), std::end(cases));
}

TEST(CodeGeneration, SyntaxErrors)
{
    // The rows mark the edges of the grammar. A chain of three conditions needs inner parentheses;
    // a '(' at the start of a condition opens a nested condition, so (1 + 2) lacks its comparison;
    // and comparisons are no values, neither as an argument nor on the right of an assignment.
    // Verify(...) ends without a semicolon and trips over one, while Assert(...) goes on to look
    // for more input.
    const words_case cases[] = {
        {"if (1 < 2 and 3 > 4 and 5 > 6) { }", "Parsing error. Expected: ')', got 'and' at line: 1\n"},
        {"if ((1 + 2) == 3) { }", "Parsing error. Unexpected token: ) at line: 1\n"},
        {"Verify(1 == 2)", "Parsing error. Expected: ')', got '==' at line: 1\n"},
        {"Verify(1);", "Parsing error. Unexpected token: type=_std, value=';' at line: 1\n"},
        {"tos = CheckSig(1);", "Parsing error. Expected: ',', got ')' at line: 1\n"},
        {"tos = CheckMultiSig(1 2);", "Parsing error. Expected: ',', got '2' at line: 1\n"},
        {"for i in [0x01..3] { }", "Parsing error. Unexpected token: type=_hex, value='01' at line: 1\n"},
        {"for i in [1..3] tos = 1;", "Parsing error. Expected: '{', got 'tos' at line: 1\n"},
        {"x = ;", "Parsing error. Unexpected token: type=_std, value=';' at line: 1\n"},
        {"Verify()", "Parsing error. Unexpected token: type=_std, value=')' at line: 1\n"},
        {"if (1 == ) { }", "Parsing error. Unexpected token: type=_std, value=')' at line: 1\n"},
        {"true = 1;", "Parsing error. Unexpected token: type=_bool, value='true' at line: 1\n"},
        {"$x = 1;", "Parsing error. Unexpected token: type=_name, value='x' at line: 1\n"},
        {"x = 1 == 1;", "Parsing error. Expected: ';', got '==' at line: 1\n"},
        {"Assert(1 == 1)", "Parsing error. Unexpected EOF. at line: 1\n"},
        {"} x = 1;", "Parsing error. Unexpected token: type=_std, value='}' at line: 1\n"},
    };
    check_all(std::begin(cases), std::end(cases));
}

TEST(CodeGeneration, OversizedInputIsRefusedWithAMessage)
{
    // 101 levels exceed the limit of 100, while the 99 in fits stay below it.
    const std::string deep = "tos = " + std::string(101, '(') + "1" + std::string(101, ')') + ";";
    const std::string fits = "tos = " + std::string(99, '(') + "1" + std::string(99, ')') + ";";
    // Unary minuses count as nesting too, as do the open blocks below.
    std::string minuses = "tos = ";
    for (int i = 0; i < 101; ++i)
        minuses += "- ";
    minuses += "1;";
    std::string blocks;
    for (int i = 0; i < 101; ++i)
        blocks += "if (1 == 1) {";
    // The loop limit is on emitted elements, not passes. In the last row one run of the inner loop
    // is small enough, but 1000 outer passes of 1000 inner ones, each with several elements, go
    // past 1000000, so the outer loop's line is reported. 2147483648 is one more than the largest
    // signed 32-bit value.
    const words_case cases[] = {
        {deep.c_str(), "Parsing error. Nesting deeper than 100 levels. at line: 1\n"},
        {minuses.c_str(), "Parsing error. Nesting deeper than 100 levels. at line: 1\n"},
        {blocks.c_str(), "Parsing error. Nesting deeper than 100 levels. at line: 1\n"},
        {"x = 2147483648;", "Compile error. Decimal constant 2147483648 is outside the signed 32-bit range at line: 1\n"},
        {"\nfor i in [1..99999999999] { }",
         "Compile error. Loop bound 99999999999 is outside the signed 32-bit range at line: 2\n"},
        {"x = 1;\nfor i in [0..2147483647] { }",
         "Compile error. Loop unrolls to more than 1000000 script elements at line: 2\n"},
        {"for i in [1..1000] {\n  for j in [1..1000] { x = i; }\n}",
         "Compile error. Loop unrolls to more than 1000000 script elements at line: 1\n"},
    };
    check_all(std::begin(cases), std::end(cases));
    // Parentheses only group, so 99 pairs around a constant leave just its push.
    EXPECT_EQ(compiled_words(fits), "L1 0x01");
}
