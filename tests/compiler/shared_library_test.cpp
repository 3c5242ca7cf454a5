// Uses the compiler only through what TesselEngine exports, as the studio
// does, and loads its listings back with the studio's script text parser.
#include "workbench/script_text.h"

#include <tessel/script_engine.h>
#include <tessel/tessel_compiler.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

std::shared_ptr<script_engine_debugger> new_compiler()
{
    // The factory returns a bare pointer that the caller owns; the deleter frees it through the
    // base type.
    return std::shared_ptr<script_engine_debugger>(create_Tessel_compiler(),
                                                   [](script_engine_debugger* d) { delete d; });
}

std::string hex_constant(std::size_t bytes, char digit)
{
    // Two hex digits make one byte, so the constant has an even number of digits as the lexer
    // requires.
    return "0x" + std::string(2 * bytes, digit);
}

}  // namespace

TEST(SharedLibrary, CompilesAndRunsThroughTheExportedInterface)
{
    const auto compiler = new_compiler();
    EXPECT_EQ(compiler->options(), 4u);
    std::istringstream in("x = 1;\ntos = x + 2;");
    std::ostringstream listing;
    EXPECT_EQ(compiler->compile(in, listing), command_result(true, ""));
    // Reading x pops its slot, copies it and puts one copy back before 2 is added.
    EXPECT_TRUE(listing.str().ends_with("\n### tos = x + 2;\nOP_FROMALTSTACK\nOP_DUP\nOP_TOALTSTACK\nL1 0x02\nOP_ADD\n"));
    EXPECT_EQ(compiler->symbols.at(0), "x");
    EXPECT_EQ(compiler->statements.size(), 2u);

    const std::shared_ptr<script_engine> engine(create_script_engine(), [](script_engine* e) { delete e; });
    compiler->attach(*engine);
    EXPECT_EQ(compiler->run("a = 2; b = a * 3; tos = b;"), command_result(true, ""));
    // Has to hold before element 0 is read; b is 2 * 3 = 6.
    ASSERT_EQ(engine->main_stack.size(), 1u);
    EXPECT_EQ(engine->main_stack[0], std::vector<unsigned char>{6});
}

// A listing loads back as script text and gives exactly the compiled bytes,
// including empty pushes, zero and pushes that need OP_PUSHDATA1/2/4.
TEST(SharedLibrary, ListingLoadsBackAsTheSameScript)
{
    // The constants sit on both sides of each change in push form: 75 bytes is the longest direct
    // push, 76 and 255 take OP_PUSHDATA1, 256 and 65535 take OP_PUSHDATA2, and 65536 takes
    // OP_PUSHDATA4. The programs are only compiled, so it does not matter whether they would run.
    const std::string programs[] = {
        "x = 1;\ntos = x + 2;\n",
        "x = 1;\nif (x == 1) {\n  x = 2;\n}",
        "x = 0; y = 0x; if (x == y) { tos = false; } else { tos = true; }",
        "a = " + hex_constant(75, 'a') + "; b = " + hex_constant(76, 'b') + "; c = " + hex_constant(255, 'c') +
            "; d = " + hex_constant(256, 'd') + "; e = " + hex_constant(65535, 'e') + "; f = " +
            hex_constant(65536, 'f') + "; tos = size(a || b);",
        "s = 0; for i in [0..20] { for j in [1..3] { s = s + i * j - 1000; } } Verify(s)",
        "Return(" + hex_constant(80, '5') + ")",
    };
    for (const std::string& source : programs) {
        const auto compiler = new_compiler();
        std::istringstream in(source);
        std::ostringstream listing;
        ASSERT_TRUE(compiler->compile(in, listing).first) << source;
        CScript compiled;
        // These bytes come from the compiler's elements and not from the listing, so the
        // comparison below has two separate routes to the same script.
        compiler->code.get_script(compiled);

        const compiled_script_text loaded = compile_script_text(listing.str());
        // An empty message means the parser accepted the whole listing, header and comment lines
        // included.
        EXPECT_EQ(loaded.message, "") << source;
        EXPECT_TRUE(loaded.script == compiled) << source;
    }
}
