// The one run of a spend: every way of stepping it ends with the verdict a
// node gives, and the stacks it leaves.

#include "debugger/breakpoints.h"
#include "debugger/spend_session.h"
#include "test_util.h"

#include <tessel/script_flags.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The preimage 'secret' and its SHA-256.
const std::string hash_lock =
    "OP_SHA256 32 0x2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b OP_EQUAL";
const std::string key = "33 0x0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798";
// OP_HASH160 of the redeem script "OP_2 OP_EQUALVERIFY OP_1" (52 88 51).
const std::string pay_to_redeem = "OP_HASH160 20 0xe2cdadd476dae8fa8a146d8dad6675d3d912030c OP_EQUAL";

// A spend, its session and the commands that drive it.
struct spend_fixture {
    spend_fixture(const std::vector<std::string>& unlocking, const std::vector<std::string>& locking,
                  std::uint32_t flags = verify_default_flags)
        : lines(join_spend(unlocking, locking)), engine(create_script_engine()), session(lines, marks, *engine)
    {
        session.set_flags(flags);
    }

    // Runs the spend to its end by `drive`, from a fresh start.
    void run(const std::function<debug_outcome(spend_session&)>& drive)
    {
        session.start();
        while (session.debugging())
            drive(session);
    }
    std::string verdict() const { return session.verdict() ? session.verdict()->text : "no verdict"; }
    std::string stacks() const { return stack_text(engine->main_stack) + " | " + stack_text(engine->alt_stack); }

    listed_spend_lines lines;
    breakpoint_set marks;
    std::unique_ptr<script_engine> engine;
    spend_session session;
};

// The ways of running a spend to its end that must agree.
const std::vector<std::pair<const char*, std::function<debug_outcome(spend_session&)>>> drives = {
    {"continue", [](spend_session& s) { return s.continue_run(run_until::next_breakpoint); }},
    {"step", [](spend_session& s) { return s.step(); }},
    {"step into", [](spend_session& s) { return s.step_element(); }},
    {"fast execute", [](spend_session& s) { return s.fast_execute(); }},
};

}  // namespace

// Without a transaction, under the default flags and without
// sig_push_only: the verdicts of a node, and the same stacks, whichever way
// the run is driven.
TEST(spend_session, every_way_of_running_ends_with_the_nodes_verdict)
{
    const std::uint32_t no_push_only = verify_default_flags & ~std::uint32_t{flag_sig_push_only};
    const struct {
        const char* name;
        std::vector<std::string> unlocking;
        std::vector<std::string> locking;
        std::uint32_t flags;
        std::string verdict;
        std::string stacks;
    } cases[] = {
        {"hash lock", {"'secret'"}, {hash_lock}, verify_default_flags, "Spend succeeded", "01 | "},
        {"wrong preimage", {"'guess'"}, {hash_lock}, verify_default_flags,
         "Spend failed: the locking script ends with false on the stack", "<> | "},
        {"empty stack", {"OP_1"}, {"OP_DROP"}, verify_default_flags,
         "Spend failed: the locking script ends with an empty stack", " | "},
        {"negative zero is false", {"0x0180"}, {""}, verify_default_flags,
         "Spend failed: the locking script ends with false on the stack", "80 | "},
        {"error in the unlocking block", {"OP_1", "OP_RETURN"}, {"OP_1"}, no_push_only,
         "Spend failed: unlocking script: OP_RETURN was encountered", "01 | "},
        {"parse error", {"OP_1"}, {"OP_NOSUCH"}, verify_default_flags,
         "Spend failed: Error parsing script: OP_NOSUCH", "01 | "},
        // Nothing runs: a node refuses the unlocking script first.
        {"unlocking script that computes", {"1 1", "OP_ADD"}, {"2 OP_EQUAL"}, verify_default_flags,
         "Spend failed: the unlocking script is not push-only", " | "},
        {"unlocking script that computes, allowed", {"1 1", "OP_ADD"}, {"2 OP_EQUAL"}, no_push_only,
         "Spend succeeded", "01 | "},
        // A conditional may not span the two scripts, nor may the
        // alternate stack.
        {"if across the boundary", {"OP_1 OP_IF"}, {"OP_2 OP_ENDIF"}, no_push_only,
         "Spend failed: OP_IF opened in the unlocking script is not closed there", " | "},
        {"alternate stack across the boundary", {"2 OP_TOALTSTACK"}, {"OP_FROMALTSTACK 2 OP_EQUAL"}, no_push_only,
         "Spend failed: locking script: Operation not valid with the current altstack size", " | "},
        {"if left open", {"OP_1"}, {"OP_1 OP_IF"}, verify_default_flags,
         "Spend failed: OP_IF opened in the locking script is not closed there", "01 | "},
        // The redeem script runs on what the unlocking script left.
        {"P2SH redeem script", {"2", "L3 0x528851"}, {pay_to_redeem}, verify_default_flags, "Spend succeeded",
         "01 | "},
        {"P2SH redeem script that fails", {"3", "L3 0x528851"}, {pay_to_redeem}, verify_default_flags,
         "Spend failed: P2SH redeem script: Script failed an OP_EQUALVERIFY operation", "<> | "},
        {"signature without a transaction", {"0"}, {key + " OP_CHECKSIG"}, verify_default_flags,
         "Spend failed: the locking script ends with false on the stack (signatures are checked only in a spend "
         "tied to a transaction)",
         "<> | "},
        {"no lines", {}, {}, verify_default_flags, "Spend failed: the locking script ends with an empty stack",
         " | "},
        {"no locking lines", {"1"}, {}, verify_default_flags, "Spend succeeded", "01 | "},
        {"no unlocking lines", {}, {"1"}, verify_default_flags, "Spend succeeded", "01 | "},
    };
    for (const auto& c : cases) {
        for (const auto& [how, drive] : drives) {
            spend_fixture f(c.unlocking, c.locking, c.flags);
            f.run(drive);
            EXPECT_EQ(f.verdict(), c.verdict) << c.name << ", " << how;
            EXPECT_EQ(f.stacks(), c.stacks) << c.name << ", " << how;
        }
    }
}

// Continue never runs the two scripts as one fragment, stops at a
// breakpoint on either side of the boundary, and the verdict stands only
// while the run is at its end.
TEST(spend_session, breakpoints_step_back_and_the_verdict)
{
    spend_fixture f({"1", "2"}, {"OP_ADD", "3 OP_EQUAL"});
    f.marks.add(3);
    f.session.start();
    EXPECT_FALSE(f.session.continue_run(run_until::next_breakpoint).ended);
    EXPECT_EQ(f.session.current_line(), 3);
    EXPECT_EQ(f.stacks(), "03 | ");
    EXPECT_FALSE(f.session.verdict());
    const debug_outcome ended = f.session.continue_run(run_until::next_breakpoint);
    EXPECT_TRUE(ended.ended);
    EXPECT_EQ(f.verdict(), "Spend succeeded");
    // One Step Back returns to the breakpoint, and the verdict goes.
    f.session.step_back();
    EXPECT_EQ(f.session.current_line(), 3);
    EXPECT_FALSE(f.session.verdict());
    // A run to the end, past the breakpoint, is one step to go back.
    f.session.stop();
    f.session.start();
    f.session.continue_run(run_until::end);
    EXPECT_EQ(f.verdict(), "Spend succeeded");
    f.session.step_back();
    EXPECT_EQ(f.session.current_line(), 0);
    EXPECT_EQ(f.stacks(), " | ");
}

TEST(spend_session, a_tie_that_breaks_a_rule_of_the_transaction_runs_nothing)
{
    spend_fixture f({"1"}, {"1"});
    f.session.set_tie_source([](std::optional<spend_tie>& tie, std::string&) {
        spend_tie given;
        given.tx.inputs.resize(2);  // two inputs spending the null output
        given.tx.outputs.resize(1, {0, {}});
        tie = given;
        return true;
    });
    f.run(drives[0].second);
    EXPECT_EQ(f.verdict(), "Spend failed: transaction: inputs 0 and 1 spend the same output " +
                               std::string(64, '0') + ":4294967295");
    EXPECT_EQ(f.stacks(), " | ");
}
