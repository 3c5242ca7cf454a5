/*
 * Checks the step from editor text to compiler: the breakpoint section is cut off, line ends
 * become plain line feeds, and compiling yields either a listing or a message.
 */
#include "workbench/tessel_compile.h"

#include <tessel/tessel_compiler.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

TEST(tessel_compile, source_leaves_out_the_breakpoint_section)
{
    EXPECT_EQ(tessel_source(std::string_view("x = 1;\r\ntos = x;\nbreakpoints\n1\n0")), "x = 1;\ntos = x;\n");
    EXPECT_EQ(tessel_source(std::vector<std::string>{"a", "", "b"}), "a\n\nb\n");
}

TEST(tessel_compile, listing_only_on_success)
{
    const std::unique_ptr<script_engine_debugger> compiler(create_Tessel_compiler());
    std::string listing;
    const outcome ok = compile_tessel(*compiler, "x = 1;\n", listing);
    EXPECT_TRUE(ok.ok);
    // The listing's first line is skipped, so its wording is not tied down here.
    EXPECT_EQ(listing.substr(listing.find('\n') + 1), "\n### x = 1;\nL1 0x01\nOP_TOALTSTACK\n");

    // The engine's message, without the line feed it ends with there.
    const outcome failed = compile_tessel(*compiler, "x = 1;\ny = ;\n", listing);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.message.starts_with("Parsing error. ")) << failed.message;
    EXPECT_TRUE(failed.message.ends_with(" at line: 2")) << failed.message;
    // The listing still held the earlier result, so a failure has to clear it.
    EXPECT_EQ(listing, "");
}
