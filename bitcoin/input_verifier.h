#pragma once

#include "bitcoin/signature_hash.h"
#include "bitcoin/transaction_signature_checker.h"

#include <tessel/interpreter.h>

#include <cstdint>
#include <string>
#include <string_view>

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
