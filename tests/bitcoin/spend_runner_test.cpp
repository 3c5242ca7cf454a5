/*
 * Runs an unlocking and a locking block as one joined listing and checks the verdict on the spend.
 * Run on a single engine, the blocks share both stacks and any open conditional, and the verdict
 * comes from the final state. Judged as a node would, the scripts are separate and stricter rules
 * apply, so some spends that succeed the first way fail the second. The tests also cover how a
 * line of the listing maps back to its block.
 */
#include "bitcoin/spend_runner.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine_ptr = std::unique_ptr<script_engine>;

// One spend with the verdict text expected from a run on a single engine.
struct spend_case {
    const char* name;
    std::vector<std::string> unlocking;
    std::vector<std::string> locking;
    std::string verdict;
    std::optional<std::size_t> failed_line;  // in the listing
};

// The preimage 'secret' and its SHA-256.
const std::string hash_lock =
    "OP_SHA256 32 0x2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b OP_EQUAL";

}  // namespace

TEST(spend_runner, judges_the_listing_run_on_one_engine)
{
    const std::vector<spend_case> cases = {
        {"hash lock", {"'secret'"}, {hash_lock}, "Spend succeeded", {}},
        {"wrong preimage", {"'guess'"}, {hash_lock}, "Spend failed: the result is false", {}},
        {"p2pkh shape",
         {"71 0x3044022079be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f8179802201ebbe2e1bf8b0c1c3c5d7e4"
          "e8b21c1e7a0c1f29cc2bd0d22a0b06f8e0c7c55b441",
          "33 0x0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798"},
         {"OP_DUP OP_HASH160 20 0x751e76e8199196d454941c45d1b3a323f1433bd6 OP_EQUALVERIFY", "OP_CHECKSIG"},
         "Spend failed: Signature must be zero for failed CHECK(MULTI)SIG operation",
         3},
        {"empty stack", {"OP_1"}, {"OP_DROP"}, "Spend failed: the stack is empty", {}},
        {"negative zero is false", {"0x0180"}, {""}, "Spend failed: the result is false", {}},
        {"error in the unlocking block", {"OP_1", "OP_RETURN"}, {"OP_1"}, "Spend failed: OP_RETURN was encountered", 1},
        {"parse error", {"OP_1"}, {"OP_NOSUCH"}, "Spend failed: Error parsing script: OP_NOSUCH", 1},
        // The conditional may span the boundary: it is checked after the
        // locking block only.
        {"if across the boundary", {"OP_1 OP_IF"}, {"OP_2 OP_ENDIF"}, "Spend succeeded", {}},
        {"if left open", {"OP_1"}, {"OP_1 OP_IF"}, "Spend failed: Invalid OP_IF construction", {}},
    };
    for (const spend_case& c : cases) {
        // A new engine for each case, so no stack contents or open conditional carry over.
        engine_ptr engine(create_script_engine());
        const spend_listing listing = join_spend(c.unlocking, c.locking);
        const spend_run_result result = run_spend(*engine, listing);
        EXPECT_EQ(result.verdict.text, c.verdict) << c.name;
        EXPECT_EQ(result.verdict.succeeded, c.verdict == "Spend succeeded") << c.name;
        // Empty when all lines ran and only the final state was judged, as with a false result, an
        // empty stack or an unclosed OP_IF.
        EXPECT_EQ(result.run.line, c.failed_line) << c.name;
    }
}

TEST(spend_runner, numbers_listing_lines_by_block)
{
    const spend_listing listing = join_spend({"a", "b", "c"}, {"d", "e"});
    EXPECT_EQ(listing.lines, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(listing.block_of(2), spend_block::unlocking);
    EXPECT_EQ(listing.line_in_block(2), 2u);
    EXPECT_EQ(listing.block_of(3), spend_block::locking);
    EXPECT_EQ(listing.line_in_block(4), 1u);
    EXPECT_EQ(spend_block_name(spend_block::locking), "locking");
}

// Judged as a node judges an input, spends that the run on one engine lets
// through fail, each with its reason; signatures fail without a transaction.
TEST(spend_runner, judged_as_a_node_the_spends_one_engine_lets_through_fail)
{
    const std::string key = "33 0x0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798";
    // Each spend is judged three ways: by the final stacks, as a node with the default flags, and
    // as a node with the engine's flags. The push-only rule hides other reasons: for the
    // conditional across the boundary, the real fault shows only once that rule is off.
    const struct {
        const char* name;
        std::vector<std::string> unlocking;
        std::vector<std::string> locking;
        std::string run_verdict;   // judged by the stacks
        std::string node_verdict;  // judged as a node, under the default flags
        // Empty means that the verdict is the same as node_verdict; the comparison below fills it
        // in.
        std::string without_push_only = {};  // when it differs, under the engine's flags
    } cases[] = {
        {"hash lock", {"'secret'"}, {hash_lock}, "Spend succeeded", "Spend succeeded"},
        {"if across the boundary", {"OP_1 OP_IF"}, {"OP_2 OP_ENDIF"}, "Spend succeeded",
         "Spend failed: the unlocking script is not push-only",
         "Spend failed: OP_IF opened in the unlocking script is not closed there"},
        {"alternate stack across the boundary", {"2 OP_TOALTSTACK"}, {"OP_FROMALTSTACK 2 OP_EQUAL"},
         "Spend succeeded", "Spend failed: the unlocking script is not push-only",
         "Spend failed: locking script: Operation not valid with the current altstack size"},
        {"unlocking script that computes", {"1 1", "OP_ADD"}, {"2 OP_EQUAL"}, "Spend succeeded",
         "Spend failed: the unlocking script is not push-only", "Spend succeeded"},
        {"P2SH redeem script that never ran", {"3", "L3 0x528851"},
         {"OP_HASH160 20 0xe2cdadd476dae8fa8a146d8dad6675d3d912030c OP_EQUAL"}, "Spend succeeded",
         "Spend failed: P2SH redeem script: Script failed an OP_EQUALVERIFY operation"},
        {"signature", {"0"}, {key + " OP_CHECKSIG"}, "Spend failed: the result is false",
         "Spend failed: the locking script ends with false on the stack (signatures are checked only in a spend "
         "tied to a transaction)"},
        // A line that does not compile leaves the run's verdict.
        {"parse error", {"OP_1"}, {"OP_NOSUCH"}, "Spend failed: Error parsing script: OP_NOSUCH",
         "Spend failed: Error parsing script: OP_NOSUCH", "no verdict"},
    };
    for (const auto& c : cases) {
        const spend_listing listing = join_spend(c.unlocking, c.locking);
        // The plain run and the node judgement use separate engines, so the second does not start
        // from what the first left behind.
        engine_ptr engine(create_script_engine());
        EXPECT_EQ(run_spend(*engine, listing).verdict.text, c.run_verdict) << c.name;
        engine_ptr judged(create_script_engine());
        // Passing spend_rules is what asks for the node's judgement; the call above omits it and
        // is judged by the stacks alone. For P2SH the difference is that the redeem script really
        // runs: 3 is compared with 2 and fails, although its hash matched.
        const spend_run_result result = run_spend(*judged, listing, {}, run_script, spend_rules{});
        EXPECT_EQ(result.verdict.text, c.node_verdict) << c.name;
        EXPECT_EQ(result.verdict.succeeded, c.node_verdict == "Spend succeeded") << c.name;
        // Returns no value when a line does not parse, since there are then no scripts to judge.
        // That is why the parse error case expects "no verdict" here.
        const auto engine_flags = judge_spend_as_node(listing, spend_rules{engine_default_flags, nullptr});
        EXPECT_EQ(engine_flags ? engine_flags->text : "no verdict",
                  c.without_push_only.empty() ? c.node_verdict : c.without_push_only)
            << c.name;
    }
}
