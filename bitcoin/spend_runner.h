#pragma once

#include "bitcoin/script_runner.h"

#include <tessel/script_flags.h>
#include <tessel/signature_checker.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Running a spend: the unlocking script's lines, then the locking script's,
// as one listing on one engine, so that the locking script runs on the
// stacks the unlocking script left. An OP_IF still open is checked only
// after the locking script's last line. The studio's spend view and
// `tessel run FILE.spend` both judge the outcome here.

enum class spend_block { unlocking, locking };

// "unlocking" or "locking".
std::string_view spend_block_name(spend_block block);

// A spend's listing and where its locking script begins.
struct spend_listing {
    std::vector<std::string> lines;
    std::size_t unlocking_count = 0;

    // Listing line k < unlocking_count is line k of the unlocking script;
    // any later one is line k - unlocking_count of the locking script.
    spend_block block_of(std::size_t line) const;
    std::size_t line_in_block(std::size_t line) const;

    // The block's lines compiled and joined into `script`; false when a line
    // does not compile, `script` then holding the lines before it.
    bool compile(spend_block block, CScript& script) const;
};

spend_listing join_spend(const std::vector<std::string>& unlocking, const std::vector<std::string>& locking);

// What a spend ended with, in words a user reads without looking at the
// stack: "Spend succeeded" when the run ended without error and the top of
// the main stack is true; otherwise "Spend failed: " and the reason (the
// run's error message, "the result is false" or "the stack is empty").
struct spend_verdict {
    bool succeeded = false;
    std::string text;
};

spend_verdict judge_spend(const script_run_result& run, const script_engine& engine);

// Whether the top of the main stack is true, as OP_VERIFY reads it: any
// non-zero byte, negative zero being false. False for an empty stack.
bool stack_top_is_true(const script_engine& engine);

// How a node judges a spend: verify_input_scripts on its two blocks, under
// `flags`, with `checker` (the checker of the transaction the spend is tied
// to) answering for signatures and lock times. Without one, every signature
// check fails, and a failed verdict that met one says so: "Spend failed:
// ... (signatures are checked only in a spend tied to a transaction)".
// REQUIRES: `checker`, when given, outlives the call it is passed to.
struct spend_rules {
    std::uint32_t flags = verify_default_flags;
    const BaseSignatureChecker* checker = nullptr;
};

// The node's verdict on the listing's compiled blocks; nothing when a line
// does not compile.
std::optional<spend_verdict> judge_spend_as_node(const spend_listing& listing, const spend_rules& rules);

// The verdict on a spend a debugger ran to its end: the node's, or, when a
// line does not compile, that line's message `failure` (the debugger's run
// stopped there).
spend_verdict judge_debugged_spend(const spend_listing& listing, const spend_rules& rules, const std::string& failure,
                                   const script_engine& engine);

struct spend_run_result {
    document_run_result run;  // `line` counts through the whole listing
    spend_verdict verdict;
};

// Runs the listing line by line on `engine` as run_script_lines does, then
// judges the outcome: by the node's rules when `rules` are given (and every
// line compiles), else by the stacks as judge_spend does.
spend_run_result run_spend(script_engine& engine, const spend_listing& listing, const line_observer& observe = {},
                           const fragment_runner& run = run_script,
                           const std::optional<spend_rules>& rules = std::nullopt);
