/*
 * Checks a transaction against consensus rules and reports the first one it breaks, as a short
 * code and a sentence for the user. check_transaction_rules runs the checks in a fixed order, and
 * later ones rely on earlier ones: the amounts check adds up outputs without testing their range
 * because check_outputs has done so. Rules that need outside knowledge, the spent amounts or the
 * chain's height and time, are skipped when the context lacks it.
 */
#include "bitcoin/transaction_rules.h"

#include "bitcoin/transaction_wire.h"

#include <map>

namespace {

transaction_rule_failure broken(std::string code, std::string message)
{
    return {std::move(code), std::move(message)};
}

bool money_range(std::int64_t amount)
{
    return amount >= 0 && amount <= max_money;
}

std::string outpoint_text(const OutputReference& ref)
{
    return hash_to_hex(ref.txid) + ":" + std::to_string(ref.index);
}

std::optional<transaction_rule_failure> check_outputs(const CMutableTransaction& tx)
{
    std::int64_t total = 0;
    for (std::size_t i = 0; i < tx.outputs.size(); ++i) {
        const std::int64_t value = tx.outputs[i].value;
        const std::string output = "output " + std::to_string(i) + " ";
        if (value < 0)
            return broken("bad-txns-vout-negative", output + "has a negative value, " + format_money(value));
        if (value > max_money)
            return broken("bad-txns-vout-toolarge", output + "is worth " + format_money(value) +
                                                        ", more than the 21,000,000 coins there can be");
        // Cannot overflow: the total so far and the new value are each at most max_money, and the
        // sum is tested before the next one is added.
        total += value;
        if (!money_range(total))
            return broken("bad-txns-txouttotal-toolarge",
                          "the outputs together are worth more than the 21,000,000 coins there can be");
    }
    return std::nullopt;
}

std::optional<transaction_rule_failure> check_inputs(const CMutableTransaction& tx)
{
    // Maps each outpoint to the first input that spends it. When emplace finds the key taken it
    // returns the existing entry, so if inputs 0 and 2 clash the message can name both.
    std::map<std::pair<Hash256, std::uint32_t>, std::size_t> spent;
    for (std::size_t i = 0; i < tx.inputs.size(); ++i) {
        const OutputReference& ref = tx.inputs[i].previous_output;
        const auto [at, added] = spent.emplace(std::pair{ref.txid, ref.index}, i);
        if (!added)
            return broken("bad-txns-inputs-duplicate", "inputs " + std::to_string(at->second) + " and " +
                                                           std::to_string(i) + " spend the same output " +
                                                           outpoint_text(ref));
    }
    // A coinbase has to leave here, as its one input is null and would fail the loop below. Two
    // null inputs never get this far, being duplicates of each other.
    if (is_coinbase(tx)) {
        const std::size_t size = tx.inputs[0].unlocking_script.size();
        if (size < 2 || size > 100)
            return broken("bad-cb-length", "the coinbase's unlocking script has " + std::to_string(size) +
                                               " bytes; it must have 2 to 100");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < tx.inputs.size(); ++i)
        if (tx.inputs[i].previous_output.is_null())
            return broken("bad-txns-prevout-null", "input " + std::to_string(i) +
                                                       " spends the null output, which only a coinbase may");
    return std::nullopt;
}

std::optional<transaction_rule_failure> check_amounts(const CMutableTransaction& tx,
                                                      const std::vector<std::optional<std::int64_t>>& spent)
{
    // A list that does not match the inputs cannot be paired with them, and a coinbase spends no
    // earlier output, so neither is judged.
    if (spent.size() != tx.inputs.size() || is_coinbase(tx))
        return std::nullopt;
    std::int64_t in = 0;
    for (std::size_t i = 0; i < spent.size(); ++i) {
        // One unknown amount makes the input total unknown, so the comparison with the outputs is
        // given up without a failure.
        if (!spent[i])
            return std::nullopt;
        if (!money_range(*spent[i]))
            return broken("bad-txns-inputvalues-outofrange",
                          "input " + std::to_string(i) + " spends " + format_money(*spent[i]) +
                              ", which is not an amount of 0 to 21,000,000 coins");
        in += *spent[i];
        // Testing after every addition keeps the running total within range, as in check_outputs.
        if (!money_range(in))
            return broken("bad-txns-inputvalues-outofrange",
                          "the inputs together spend more than the 21,000,000 coins there can be");
    }
    std::int64_t out = 0;
    for (const TransactionOutput& output : tx.outputs)
        out += output.value;
    // Equal totals pass, which means a fee of zero: inputs of 100 allow outputs of 100 but not
    // 101.
    if (out > in)
        return broken("bad-txns-in-belowout", "the outputs are worth " + format_money(out) +
                                                  ", more than the " + format_money(in) + " the inputs spend");
    return std::nullopt;
}

}  // namespace

bool is_final_transaction(const CMutableTransaction& tx, std::uint32_t height, std::int64_t time)
{
    if (tx.lock_time == 0)
        return true;
    // The lock time itself says whether it is compared with the height or the time. The comparison
    // is strict: a lock time of 100 is not reached at height 100, but is at 101.
    const std::int64_t reached = tx.lock_time < lock_time_threshold ? std::int64_t{height} : time;
    if (std::int64_t{tx.lock_time} < reached)
        return true;
    // An unreached lock time counts only if some input has a sequence below the maximum. When all
    // are 0xFFFFFFFF it is ignored and the transaction is final.
    for (const TransactionInput& input : tx.inputs)
        if (input.sequence != 0xFFFFFFFF)
            return false;
    return true;
}

std::optional<transaction_rule_failure> check_transaction_rules(const CMutableTransaction& tx,
                                                                const transaction_context& context)
{
    // The empty cases come first, so the later checks can count on at least one input and one
    // output.
    if (tx.inputs.empty())
        return broken("bad-txns-vin-empty", "the transaction has no inputs");
    if (tx.outputs.empty())
        return broken("bad-txns-vout-empty", "the transaction has no outputs");
    if (const std::uint64_t size = serialized_size(tx); size > max_transaction_size)
        return broken("bad-txns-oversize", "the transaction has " + std::to_string(size) +
                                               " bytes, more than the 1,000,000 nodes accept");
    if (auto failed = check_outputs(tx))
        return failed;
    if (auto failed = check_inputs(tx))
        return failed;
    if (auto failed = check_amounts(tx, context.spent_amounts))
        return failed;
    // Both height and time must be known, although the lock time is compared with just one of
    // them.
    if (context.height && context.time && !is_final_transaction(tx, *context.height, *context.time))
        return broken("bad-txns-nonfinal", "the lock time " + std::to_string(tx.lock_time) +
                                               " is not yet reached and an input's sequence is not final");
    return std::nullopt;
}
