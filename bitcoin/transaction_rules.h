#pragma once

#include "bitcoin/money.h"
#include "bitcoin/transaction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The rules a node applies to a transaction as a whole before it runs any
// of its scripts. `tessel verify`, a spend tied to a transaction and the
// transaction editor all judge a transaction by them first.

// The largest transaction the dialect's nodes accept, in bytes of its wire
// form.
inline constexpr std::uint64_t max_transaction_size = 1'000'000;

// A rule a transaction breaks: the reason code nodes give for it
// ("bad-txns-inputs-duplicate") and the rule in words ("inputs 0 and 3
// spend the same output TXID:1").
struct transaction_rule_failure {
    std::string code;
    std::string message;
};

// What the rules may also use, when the caller knows it.
struct transaction_context {
    // The amount each input spends, by input; the outputs may be worth no
    // more than the inputs, which is checked only when every one is known.
    std::vector<std::optional<std::int64_t>> spent_amounts;
    // The height and the time of the block the transaction would be in;
    // its lock time is checked against them only when both are given.
    std::optional<std::uint32_t> height;
    std::optional<std::int64_t> time;
};

// The first rule `tx` breaks, in the order nodes check them, or nothing:
// inputs and outputs present, the size limit, output values and their sum
// within 0 and max_money, no outpoint spent twice, a coinbase's unlocking
// script of 2 to 100 bytes or no null outpoint in any other transaction,
// then, with `context`, the spent amounts and the lock time.
std::optional<transaction_rule_failure> check_transaction_rules(const CMutableTransaction& tx,
                                                                const transaction_context& context = {});

// Whether the lock time lets `tx` into a block at `height` and `time`: no
// lock time, one already passed, or every input's sequence final.
bool is_final_transaction(const CMutableTransaction& tx, std::uint32_t height, std::int64_t time);
