/*
 * Checks the rules a transaction must meet regardless of its scripts: shape, size, amounts,
 * duplicate inputs, coinbase form and lock time. Tests start from a small valid payment, alter it,
 * and compare the first broken rule as a single string of code and message. Rules that need
 * outside knowledge, such as spent amounts or a block's height and time, take it from a context
 * and are skipped where it is absent.
 */
#include "bitcoin/transaction_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One input spending output 1 of a transaction whose id is all 0x11, and one
// output of 1 coin.
CMutableTransaction payment()
{
    CMutableTransaction tx;
    TransactionInput input;
    input.previous_output.txid = hash_from_hex(std::string(64, '1'));
    input.previous_output.index = 1;
    tx.inputs.push_back(input);
    // Exactly one coin, which the spent amounts test relies on when it supplies two halves.
    tx.outputs.push_back({COIN, CScript()});
    return tx;
}

// Folds the optional result into one string, so a table row can state either "ok" or the full
// failure. The default context knows no amounts and no block.
std::string outcome(const CMutableTransaction& tx, const transaction_context& context = {})
{
    const auto broken = check_transaction_rules(tx, context);
    return broken ? broken->code + ": " + broken->message : "ok";
}

}  // namespace

TEST(transaction_rules, each_rule_names_what_breaks_it)
{
    const std::string txid(64, '1');
    // The oversize figure is the 1,000,000-byte script plus 64 bytes: 4 version, 1 input count, 36
    // outpoint, 1 script length, 4 sequence, 1 output count, 8 value, 5 script length and 4 lock
    // time. The total rule needs two outputs that are each allowed alone: the maximum plus the one
    // coin already there.
    const struct {
        std::function<void(CMutableTransaction&)> change;
        std::string outcome;
    } cases[] = {
        {[](CMutableTransaction&) {}, "ok"},
        {[](CMutableTransaction& tx) { tx.inputs.clear(); }, "bad-txns-vin-empty: the transaction has no inputs"},
        {[](CMutableTransaction& tx) { tx.outputs.clear(); }, "bad-txns-vout-empty: the transaction has no outputs"},
        {[](CMutableTransaction& tx) { tx.outputs[0].locking_script = CScript(std::vector<unsigned char>(1'000'000)); },
         "bad-txns-oversize: the transaction has 1000064 bytes, more than the 1,000,000 nodes accept"},
        {[](CMutableTransaction& tx) { tx.outputs.push_back({-1, {}}); },
         "bad-txns-vout-negative: output 1 has a negative value, -0.00000001"},
        {[](CMutableTransaction& tx) { tx.outputs[0].value = max_money; }, "ok"},
        {[](CMutableTransaction& tx) { tx.outputs[0].value = max_money + 1; },
         "bad-txns-vout-toolarge: output 0 is worth 21000000.00000001, more than the 21,000,000 coins there can be"},
        {[](CMutableTransaction& tx) { tx.outputs.push_back({max_money, {}}); },
         "bad-txns-txouttotal-toolarge: the outputs together are worth more than the 21,000,000 coins there can be"},
        {[](CMutableTransaction& tx) {
             // Makes three inputs and then moves the middle one to another output, so the
             // duplicates are 0 and 2. A check of neighbours alone would miss them.
             tx.inputs.push_back(tx.inputs[0]);
             tx.inputs.push_back(tx.inputs[0]);
             tx.inputs[1].previous_output.index = 2;
         },
         "bad-txns-inputs-duplicate: inputs 0 and 2 spend the same output " + txid + ":1"},
        {[](CMutableTransaction& tx) { tx.inputs[0].previous_output = {}; },
         "bad-cb-length: the coinbase's unlocking script has 0 bytes; it must have 2 to 100"},
        {[](CMutableTransaction& tx) {
             // A null outpoint in the only input makes the transaction a coinbase, whose unlocking
             // script is held to a length of its own; 100 bytes is the upper limit. With a second
             // input present it is no coinbase, and the null outpoint is itself the error.
             tx.inputs[0].previous_output = {};
             tx.inputs[0].unlocking_script = CScript(std::vector<unsigned char>(100));
         },
         "ok"},
        {[](CMutableTransaction& tx) {
             tx.inputs[0].previous_output = {};
             // One byte past the limit.
             tx.inputs[0].unlocking_script = CScript(std::vector<unsigned char>(101));
         },
         "bad-cb-length: the coinbase's unlocking script has 101 bytes; it must have 2 to 100"},
        {[](CMutableTransaction& tx) { tx.inputs.push_back({}); },
         "bad-txns-prevout-null: input 1 spends the null output, which only a coinbase may"},
    };
    for (const auto& c : cases) {
        // Each change works on a new payment, so a failure comes from that change alone.
        CMutableTransaction tx = payment();
        c.change(tx);
        EXPECT_EQ(outcome(tx), c.outcome);
    }
}

TEST(transaction_rules, spent_amounts_count_only_when_all_are_known)
{
    CMutableTransaction tx = payment();
    tx.inputs.push_back(tx.inputs[0]);
    tx.inputs[1].previous_output.index = 2;
    // Declares two optionals: half holds 50,000,000 units, and unknown holds nothing.
    const std::optional<std::int64_t> half = COIN / 2, unknown;
    // One amount is missing, so the sum cannot be judged, although the known half alone is less
    // than the output.
    EXPECT_EQ(outcome(tx, {{half, unknown}, {}, {}}), "ok");
    // Inputs equal to outputs are allowed; the fee is then zero.
    EXPECT_EQ(outcome(tx, {{half, half}, {}, {}}), "ok");
    // 50,000,000 plus 49,999,999 is one unit short of the one-coin output.
    EXPECT_EQ(outcome(tx, {{half, COIN / 2 - 1}, {}, {}}),
              "bad-txns-in-belowout: the outputs are worth 1.00, more than the 0.99999999 the inputs spend");
    EXPECT_EQ(outcome(tx, {{half, -1}, {}, {}}),
              "bad-txns-inputvalues-outofrange: input 1 spends -0.00000001, which is not an amount of 0 to "
              "21,000,000 coins");
}

TEST(transaction_rules, lock_time_is_checked_only_against_a_given_block)
{
    CMutableTransaction tx = payment();
    // One below the final value. With the input final, the lock time would be ignored and the
    // false rows would pass.
    tx.inputs[0].sequence = 0xFFFFFFFE;
    // Values below 500,000,000 are block heights, and from there on they are times. Either kind
    // must be strictly less than the block's: lock time 100 passes at height 101 but not at 100,
    // and 500,000,000 needs a time of at least 500,000,001.
    const struct {
        std::uint32_t lock_time;
        std::optional<std::uint32_t> height;
        std::optional<std::int64_t> time;
        bool final;
    } cases[] = {
        {0, 1, 1, true},
        {100, 101, 0, true},
        {100, 100, 0, false},               // a height must be passed, not reached
        {100, std::nullopt, std::nullopt, true},  // nothing to check against
        {500'000'000, 1'000'000, 500'000'001, true},  // a time, not a height
        {500'000'000, 1'000'000, 500'000'000, false},
    };
    for (const auto& c : cases) {
        tx.lock_time = c.lock_time;
        const std::string result = outcome(tx, {{}, c.height, c.time});
        EXPECT_EQ(result == "ok", c.final) << c.lock_time << ": " << result;
    }
    // Final sequences make any lock time final.
    tx.inputs[0].sequence = 0xFFFFFFFF;
    // A lock time of 100 at height 1 would fail with the earlier sequence, so "ok" here comes from
    // the final sequence.
    tx.lock_time = 100;
    EXPECT_EQ(outcome(tx, {{}, 1, 1}), "ok");
}
