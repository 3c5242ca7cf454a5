#pragma once

#include "bitcoin/signature_hash.h"
#include "bitcoin/transaction_signature_checker.h"

#include <tessel/interpreter.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Verifying an input as a node does. The unlocking script must only push
// (with flag_sig_push_only) and runs on empty stacks; the locking script
// runs on a copy of the main stack it left, with a fresh alternate stack;
// each script must close its own conditionals. With flag_p2sh and a
// pay-to-script-hash locking script, the unlocking script must only push,
// and its last push runs as the redeem script on the rest of its stack.
// The input verifies when the last script run leaves a true top element.

// The scripts a verification runs, in order.
enum class input_script { unlocking, locking, redeem };

// "unlocking script", "locking script", "P2SH redeem script".
std::string_view input_script_name(input_script script);

struct input_verdict {
    bool ok = false;
    ScriptError_t error = err_unknown;  // err_ok when ok
    std::string message;                // why it failed, in words; empty when ok
};

// The rules between and after the scripts, each giving the failure that
// verify_input_scripts gives, or nothing: for a caller that runs the
// scripts itself, in pieces (a debugger), on the stacks these describe.
namespace input_rules {

// Before any script runs: with flag_sig_push_only, the unlocking script
// must only push.
std::optional<input_verdict> before_scripts(const CScript& unlocking, std::uint32_t flags);
// The script `which` stopped with `error`.
input_verdict script_failed(input_script which, ScriptError_t error);
// After `which` ran to its end: it closed the conditionals it opened.
std::optional<input_verdict> after_script(input_script which, const std::vector<bool>& exec_flags);
// After the last script: it left a true top element.
std::optional<input_verdict> judge_result(input_script which, const script_stack& stack);
// With flag_p2sh, a pay-to-script-hash locking script: the unlocking
// script's last push then runs as the redeem script, on the rest of the
// stack the unlocking script left.
bool runs_redeem_script(const CScript& locking, std::uint32_t flags);
// Before the redeem script: the unlocking script only pushed.
std::optional<input_verdict> before_redeem_script(const CScript& unlocking);

}  // namespace input_rules

// Follows a verification script by script; each script that is run begins
// and ends, the failing one too.
class input_observer {
public:
    virtual void script_begins(input_script script, const CScript& bytes) = 0;
    virtual void script_ended(input_script script, const script_stack& stack, const script_stack& altstack) = 0;
    virtual ~input_observer() = default;
};

// The rules above, with `checker` answering for signatures and lock times
// (a BaseSignatureChecker, for scripts without a transaction, fails them).
input_verdict verify_input_scripts(const CScript& unlocking, const CScript& locking, std::uint32_t flags,
                                   const BaseSignatureChecker& checker, input_observer* observer = nullptr);

// Input `index` of `tx` spending `spent`, with its signatures checked
// against the transaction.
// REQUIRES: index < tx.tx().inputs.size().
input_verdict verify_input(const hashed_transaction& tx, std::size_t index, const TransactionOutput& spent,
                           std::uint32_t flags, const transaction_signature_checker::observer& observe_signatures = {},
                           input_observer* observer = nullptr);
