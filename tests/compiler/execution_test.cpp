/*
 * Compiles whole programs, runs them on an engine and compares the stacks they leave, so it tests
 * meaning where the code generation tests look at exact opcodes. run_program takes source through
 * compiler, script bytes and a new engine, and returns either both stacks or the first error
 * message. In the results the main stack holds what was assigned to tos, and the alt stack holds
 * the variables in the order of their first assignment, loop variables included.
 */
#include "compiler_test_util.h"

#include <tessel/script_engine.h>
#include <tessel/tessel_compiler.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Compiles `source` and runs the script on a fresh engine: "main | alt", or
// the failing message.
std::string run_program(const std::string& source,
                        std::uint32_t options = Tessel_compiler::option_compile_assertions)
{
    Tessel_compiler compiler;
    compiler.set_options(options);
    std::istringstream in(source);
    std::ostringstream listing;
    const command_result compiled = compiler.compile(in, listing);
    if (!compiled.first)
        return compiled.second;
    CScript script;
    // The engine runs the serialized elements; the listing is written but not used.
    compiler.code.get_script(script);
    script_engine engine;
    const command_result ran = engine.execute(script);
    if (!ran.first)
        return ran.second;
    return stack_text(engine.main_stack) + " | " + stack_text(engine.alt_stack);
}

}  // namespace

TEST(Execution, ProgramsLeaveTheExpectedStacks)
{
    // Elements are hex numbers with the sign in the top bit, so 7 - 10 = -3 shows as 83. In the
    // nested loop s adds up i * j to (1 + 2 + 3) * (1 + 2) = 18, hex 12, and i and j keep their
    // last values 3 and 2. != compares bytes, so 0x01 and 0x0100 differ although both mean 1. size
    // leaves its operand beneath the length, hence 010203,03.
    const struct {
        const char* source;
        const char* stacks;
    } cases[] = {
        {"", " | "},
        {"tos = 2 + 3 * 4 - 10 / 5 % 3;", "0c | "},
        {"x = 7; y = x - 10; tos = y;", "83 | 07,83"},
        {"x = 5; tos = -x; tos = -(x - 9);", "85,04 | 05"},
        {"x = 0; if (x == 1 - 1) { tos = 1; } else { tos = 2; }", "01 | <>"},
        {"x = 5; y = 0; if (x > 3) { y = 1; } else { y = 2; } tos = y;", "01 | 05,01"},
        {"x = 1; y = 0; if (x > 3) { y = 1; } else { y = 2; x = y + 5; } tos = y;", "02 | 07,02"},
        {"a = 1; b = 2; c = 3; d = 4; b = c + d; a = b * 2; tos = a + b + c + d;", "1c | 0e,07,03,04"},
        {"s = 0; for i in [1..3] { for j in [1..2] { s = s + i * j; } } tos = s;", "12 | 12,03,02"},
        {"n = 1; for i in [1..5] { if (i % 2 == 0) { n = n * i; } } tos = n;", "08 | 08,05"},
        {"if (!(1 == 2)) { tos = 1; }", "01 | "},
        {"if (0x01 != 0x0100) { tos = 1; } if (1 != 1) { tos = 2; }", "01 | "},
        {"if (1 == 1 and 2 == 3) { tos = 1; } else { tos = 2; } if (1 == 1 or 2 == 3) { tos = 3; }", "02,03 | "},
        {"if (true == 1) { tos = false; }", "<> | "},
        {"tos = size(0x010203);", "010203,03 | "},
        {"tos = split(0x010203, 1); tos = cat(0x0a, 0x0b) || 0x0c;", "01,0203,0a0b0c | "},
        {"tos = abs(-5) + max(1, 7) + min(1, 7) + within(3, 1, 5);", "0e | "},
        {"tos = xor(0x0f, 0xff); tos = Num2Bin(1, 2); tos = Bin2Num(0x0100);", "f0,0100,01 | "},
        {"tos = SHA256(0x);", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 | "},
        {"tos = HASH160(0x) || RIPEMD160(0x);", "b472a266d0bd89c13706a4132ccfb16f7c3b9fcb"
                                               "9c1185a5c5e9fc54612808977ee8f548b2258d31 | "},
        {"tos = 1; tos = 2; tos = depth();", "01,02,02 | "},
        {"Verify(1) tos = 2;", "02 | "},
        {"x = 1; Assert(x == 1); tos = x;", "01 | 01"},
        {"x = 1; Assert(x == 2); tos = x;", "Script evaluation failed."},
        {"Return(0x01)", "Script evaluation failed."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run_program(c.source), c.stacks) << c.source;
    // Without option_compile_assertions the Assert emits no check, so the same program that failed
    // above now runs to its end.
    EXPECT_EQ(run_program("x = 1; Assert(x == 2); tos = x;", 0), "01 | 01");
}

TEST(Execution, ManyVariablesKeepTheirSlots)
{
    std::string source;
    for (int i = 1; i <= 20; ++i)
        source += "v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    // v7 has 13 slots above it, which must all return in order. It becomes 20 * 5 - 1 = 99, hex
    // 63, and tos is 99 + 3 = 102, hex 66.
    source += "v7 = v20 * 5 - v1;\ntos = v7 + v3;\n";
    EXPECT_EQ(run_program(source), "66 | 01,02,03,04,05,06,63,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14");
}

TEST(Execution, RunCompilesItsTextOnTheAttachedEngine)
{
    Tessel_compiler compiler;
    EXPECT_EQ(compiler.run("tos = 1;"), command_result(false, "No script engine attached"));

    script_engine engine;
    // A leftover that run must clear: the result below is 03 alone, not 09,03.
    engine.main_stack.push_back({0x09});
    compiler.attach(engine);
    EXPECT_EQ(compiler.run("x = 1; tos = x + 2;"), command_result(true, ""));
    EXPECT_EQ(stack_text(engine.main_stack), "03");
    EXPECT_EQ(stack_text(engine.alt_stack), "01");
    // The compiled code does not outlive the run.
    EXPECT_TRUE(compiler.code.elements.empty());

    EXPECT_EQ(compiler.run("tos = y;"), command_result(false, "Compile error. Uninitialised variable: 'y' at line: 1\n"));
    EXPECT_EQ(compiler.run("tos = 1; Return(0x)"), command_result(false, "Script evaluation failed."));
    // A failed script leaves the stacks as they stood: 1 was pushed, and OP_RETURN stopped the run
    // before its argument.
    EXPECT_EQ(stack_text(engine.main_stack), "01");
}

// A slot created on one path of an if is missing on the other, which used to
// shift every later variable access by one slot.
TEST(Execution, VariablesFirstAssignedInABranchAreRefused)
{
    // The '%' is replaced by the variable's name in message.
    const std::string refused = "Compile error. Variable '%' is first assigned inside an if or else branch "
                                "(assign it before the if) at line: ";
    const auto message = [&](const char* name, int line) {
        std::string m = refused;
        m.replace(m.find('%'), 1, name);
        return m + std::to_string(line) + "\n";
    };
    // The reported line is that of the first assignment, even inside nested blocks, and a loop
    // variable counts as one. A loop outside an if may create variables, since its unrolled passes
    // run unconditionally. The range [2..1] has no passes, so its body creates no slot even within
    // an if.
    const struct {
        const char* source;
        std::string result;
    } cases[] = {
        {"a = 2; b = 3; if (a > b) { m = a; } else { m = b; } tos = m;", message("m", 1)},
        {"x = 1;\nif (x == 1) { } else {\n  y = 2;\n}", message("y", 3)},
        {"x = 1;\nif (x == 1) {\n  if (x == 1) {\n    y = 2;\n  }\n}", message("y", 4)},
        {"x = 1;\nif (x == 1) {\n  for i in [1..2] { x = i; }\n}", message("i", 3)},
        {"for i in [1..2] {\n  if (i == 1) {\n    y = i;\n  }\n}", message("y", 3)},
        // assigned before the if, the same program is right
        {"a = 2; b = 3; m = 0; if (a > b) { m = a; } else { m = b; } tos = m;", "03 | 02,03,03"},
        {"x = 1; if (x == 1) { x = 5; tos = x; }", "05 | 05"},
        {"x = 1; if (x == 1) { for i in [2..1] { y = i; } }", " | 01"},
        {"for i in [1..2] { y = i; }", " | 02,02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run_program(c.source), c.result) << c.source;
}
