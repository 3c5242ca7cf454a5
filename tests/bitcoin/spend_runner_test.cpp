#include "bitcoin/spend_runner.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine_ptr = std::unique_ptr<script_engine>;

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
        engine_ptr engine(create_script_engine());
        const spend_listing listing = join_spend(c.unlocking, c.locking);
        const spend_run_result result = run_spend(*engine, listing);
        EXPECT_EQ(result.verdict.text, c.verdict) << c.name;
        EXPECT_EQ(result.verdict.succeeded, c.verdict == "Spend succeeded") << c.name;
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
