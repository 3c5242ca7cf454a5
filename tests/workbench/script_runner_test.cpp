/*
 * Runs short scripts on a script engine and checks the result, the stacks and the conditionals
 * left behind. A test makes an engine, passes it to run_script_lines, run_script_text or
 * run_script, then reads its stacks directly, because that state stays in the engine from one line
 * or call to the next. An optional callback sees the result of each line that runs. The returned
 * result names the failing line, or no line when the fault is a conditional still open at the end.
 */
#include "workbench/script_runner.h"
#include "workbench/script_text.h"

#include <tessel/script_error.h>
#include <tessel/script_flags.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine_ptr = std::unique_ptr<script_engine>;

// The stacks, the flags and the open conditionals live in the engine and outlast a run, so each
// case needs a new one or it would start from what the last case left.
engine_ptr new_engine()
{
    return engine_ptr(create_script_engine());
}

std::vector<unsigned char> bytes(std::initializer_list<unsigned char> b)
{
    return b;
}

// 71 bytes: 70 of DER (0x30, the length 0x44 = 68, then two 32-byte integers with two header bytes
// each) and the hash type 0x41. A script has to give that 71 before it, as it gives 33 before the
// key.
const std::string signature =
    "0x3044022079be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798"
    "02201ebbe2e1bf8b0c1c3c5d7e4e8b21c1e7a0c1f29cc2bd0d22a0b06f8e0c7c55b441";
const std::string pubkey = "0x0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798";

}  // namespace

// OP_IF takes the 1, and OP_2 runs in a branch that an earlier line opened, so 2 and 3 remain. The
// callback is due for the empty line too, which keeps its indices equal to the document's.
TEST(script_runner, lines_share_the_stacks_and_open_conditionals)
{
    auto engine = new_engine();
    std::vector<std::size_t> seen;
    const auto result = run_script_lines(*engine, {"OP_1 OP_IF", "OP_2 # still inside", "", "OP_ENDIF OP_3"},
                                         [&](std::size_t line, const script_run_result& r) {
                                             EXPECT_TRUE(r.ok);
                                             seen.push_back(line);
                                         });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.error, 0);
    EXPECT_TRUE(result.message.empty());
    EXPECT_FALSE(result.line);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(engine->main_stack, (std::vector<std::vector<unsigned char>>{bytes({2}), bytes({3})}));
}

// No single line is at fault here, so the result carries an error but no line, and the 2 pushed
// inside the open branch is still on the stack.
TEST(script_runner, open_conditional_at_the_end_fails_after_every_line_ran)
{
    auto engine = new_engine();
    const auto result = run_script_lines(*engine, {"OP_1 OP_IF", "OP_2"});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, err_bad_if_structure);
    EXPECT_EQ(result.message, "Invalid OP_IF construction");
    EXPECT_FALSE(result.line);
    EXPECT_EQ(engine->main_stack, (std::vector<std::vector<unsigned char>>{bytes({2})}));
}

// A word that does not compile gives text_error, while a script that fails as it runs gives the
// engine's own code. The OP_CHECKSIGVERIFY case passes an empty signature (0), so the null-fail
// rule does not apply and the plain verify error shows.
TEST(script_runner, first_failing_line_stops_the_run)
{
    const struct {
        std::vector<std::string> lines;
        int error;
        std::string message;
        std::size_t line;
    } cases[] = {
        {{"OP_1", "NOT_AN_OPCODE # note", "OP_2"}, script_run_result::text_error,
         "Error parsing script: NOT_AN_OPCODE ", 1},
        {{"OP_1 OP_2", "OP_ADD OP_RETURN", "OP_3"}, err_return_encountered, "OP_RETURN was encountered", 1},
        {{"OP_ENDIF"}, err_bad_if_structure, "Invalid OP_IF construction", 0},
        {{"OP_2MUL"}, err_bad_opcode, "Opcode missing or not understood", 0},
        // The studio checks no signatures and no lock times.
        {{"0 33 " + pubkey + " OP_CHECKSIGVERIFY"}, err_checksigverify_failed,
         "Script failed an OP_CHECKSIGVERIFY operation", 0},
        {{"1000 OP_CHECKLOCKTIMEVERIFY"}, err_upgradable_nop, "NOPx reserved for soft-fork upgrades", 0},
    };
    for (const auto& c : cases) {
        auto engine = new_engine();
        std::size_t observed = 0;
        const auto result = run_script_lines(*engine, c.lines,
                                             [&](std::size_t, const script_run_result&) { ++observed; });
        EXPECT_FALSE(result.ok) << c.message;
        EXPECT_EQ(result.error, c.error) << c.message;
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.line, c.line) << c.message;
        EXPECT_EQ(observed, c.line + 1) << "the failing line is reported too";
    }
}

// A plain run takes many lines to a call of the interpreter; it must end
// exactly as a run line by line does, wherever the failure falls.
TEST(script_runner, lines_run_together_end_as_lines_run_one_by_one)
{
    // The length after 0x4d is little-endian: A0 0F is 0x0FA0 = 4000, and 8000 hex digits are 4000
    // bytes. Likewise 11 27 is 0x2711 = 10001. Three push_4000 lines pass 12,000 bytes, more than
    // too_big has.
    const std::string push_4000 = "0x4dA00F" + std::string(8000, 'a');  // a 4,003-byte push
    const std::string too_big = "0x4d1127" + std::string(20002, 'b');   // 10,004 bytes: fails alone
    std::vector<std::string> deep(3000, "1 OP_IF");
    deep.insert(deep.end(), 3000, "OP_ENDIF");
    const std::vector<std::vector<std::string>> documents = {
        {"OP_1 OP_IF", "OP_2", "OP_ENDIF OP_3"},
        {"OP_1", "NOT_AN_OPCODE", "OP_2"},
        {push_4000 + " OP_DROP", push_4000 + " OP_DROP", push_4000 + " OP_DROP OP_RETURN", "OP_1"},
        {push_4000 + " OP_DROP", push_4000, push_4000, "OP_2 OP_ENDIF"},
        {"OP_1", too_big, "OP_2"},
        {"OP_0 OP_IF", too_big, "OP_ENDIF OP_7"},
        {"1 OP_TOALTSTACK", "OP_FROMALTSTACK OP_FROMALTSTACK"},
        {"OP_1 OP_IF"},
        deep,
    };
    for (std::size_t d = 0; d < documents.size(); ++d) {
        auto together = new_engine();
        auto alone = new_engine();
        const auto a = run_script_lines(*together, documents[d]);
        // The callback does nothing, but passing one is what makes this run go line by line;
        // without it both runs would take the same path and the comparison would prove nothing.
        const auto b = run_script_lines(*alone, documents[d], [](std::size_t, const script_run_result&) {});
        EXPECT_EQ(a.ok, b.ok) << "document " << d;
        EXPECT_EQ(a.error, b.error) << "document " << d;
        EXPECT_EQ(a.message, b.message) << "document " << d;
        EXPECT_EQ(a.line, b.line) << "document " << d;
        EXPECT_EQ(together->main_stack, alone->main_stack) << "document " << d;
        EXPECT_EQ(together->alt_stack, alone->alt_stack) << "document " << d;
        EXPECT_EQ(together->exec_flags, alone->exec_flags) << "document " << d;
    }
}

// A failure undoes nothing: 7 from the first line and 8 from the failing one stay, 1 stays on the
// alt stack, and OP_9 after the OP_RETURN never runs.
TEST(script_runner, failing_line_leaves_the_stacks_as_it_stopped)
{
    auto engine = new_engine();
    const auto result = run_script_lines(*engine, {"OP_1 OP_TOALTSTACK OP_7", "OP_8 OP_RETURN OP_9"});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(engine->main_stack, (std::vector<std::vector<unsigned char>>{bytes({7}), bytes({8})}));
    EXPECT_EQ(engine->alt_stack, (std::vector<std::vector<unsigned char>>{bytes({1})}));
}

TEST(script_runner, checksig_pushes_false_for_a_well_formed_signature)
{
    auto engine = new_engine();
    // Null-fail: a failed check with a non-empty signature is an error, so
    // the check runs with the rule off.
    engine->flags &= ~static_cast<std::uint32_t>(flag_null_fail);
    const auto result = run_script_text(*engine, "71 " + signature + " 33 " + pubkey + " OP_CHECKSIG");
    EXPECT_TRUE(result.ok) << result.message;
    // One item that is itself empty, which is how false looks on the stack; this is not an empty
    // stack.
    EXPECT_EQ(engine->main_stack, (std::vector<std::vector<unsigned char>>{{}}));
}

TEST(script_runner, bytes_run_without_the_text_notation)
{
    auto engine = new_engine();
    const CScript script = compile_script_text("OP_1 OP_IF").script;
    // run_script accepts a script that ends inside a conditional, so that callers can run a
    // document in pieces; the caller asks check_conditionals_closed after the last piece. The
    // check leaves the engine as it was, so the OP_ENDIF below still finds its OP_IF.
    EXPECT_TRUE(run_script(*engine, script).ok);
    EXPECT_EQ(check_conditionals_closed(*engine).error, err_bad_if_structure);
    EXPECT_TRUE(run_script(*engine, compile_script_text("OP_ENDIF").script).ok);
    EXPECT_TRUE(check_conditionals_closed(*engine).ok);
}
