/*
 * Decides whether an input's unlocking script satisfies the locking script it spends. verify_input
 * builds a checker bound to the transaction and hands over to verify_input_scripts, which threads
 * one main stack through the unlocking and then the locking script, and for pay-to-script-hash
 * runs the redeem script on a saved copy. Between runs it asks the input_rules functions, where an
 * empty optional means carry on and a filled one is the final verdict. The first failure ends the
 * verification.
 */
#include "bitcoin/input_verifier.h"

#include "bitcoin/script_error_text.h"

#include <optional>
#include <utility>

namespace {

input_verdict failure(ScriptError_t error, std::string message)
{
    return {false, error, std::move(message)};
}

// One script run whole on `stack` with a fresh alternate stack and no open
// conditionals; a failure when it stopped or left a conditional open.
std::optional<input_verdict> run(input_script which, const CScript& script, script_stack& stack, std::uint32_t flags,
                                 const BaseSignatureChecker& checker, input_observer* observer)
{
    // Both are local, so neither alternate-stack elements nor open conditionals pass from one
    // script to the next; only `stack` does.
    script_stack altstack;
    std::vector<bool> exec_flags;
    if (observer != nullptr)
        observer->script_begins(which, script);
    ScriptError_t error = err_ok;
    const bool ran = EvalScript(stack, altstack, exec_flags, script, flags, checker, &error);
    // The observer is told before `ran` is looked at; returning first would leave a begun script
    // without its end.
    if (observer != nullptr)
        observer->script_ended(which, stack, altstack);
    if (!ran)
        return input_rules::script_failed(which, error);
    return input_rules::after_script(which, exec_flags);
}

}  // namespace

std::string_view input_script_name(input_script script)
{
    switch (script) {
    case input_script::unlocking: return "unlocking script";
    case input_script::locking: return "locking script";
    default: return "P2SH redeem script";
    }
}

namespace input_rules {

std::optional<input_verdict> before_scripts(const CScript& unlocking, std::uint32_t flags)
{
    if ((flags & flag_sig_push_only) != 0 && !is_push_only(unlocking))
        return failure(err_signature_not_push_only, "the unlocking script is not push-only");
    return std::nullopt;
}

input_verdict script_failed(input_script which, ScriptError_t error)
{
    return failure(error, std::string(input_script_name(which)) + ": " + script_error_text(error));
}

std::optional<input_verdict> after_script(input_script which, const std::vector<bool>& exec_flags)
{
    // exec_flags has an entry for each conditional still open, so `OP_1 OP_IF OP_1` reaches its
    // end without an error and fails here.
    if (!exec_flags.empty())
        return failure(err_bad_if_structure,
                       "OP_IF opened in the " + std::string(input_script_name(which)) + " is not closed there");
    return std::nullopt;
}

std::optional<input_verdict> judge_result(input_script which, const script_stack& stack)
{
    const std::string name(input_script_name(which));
    if (stack.empty())
        return failure(err_false_result, "the " + name + " ends with an empty stack");
    if (!cast_to_bool(stack.back()))
        return failure(err_false_result, "the " + name + " ends with false on the stack");
    return std::nullopt;
}

bool runs_redeem_script(const CScript& locking, std::uint32_t flags)
{
    return (flags & flag_p2sh) != 0 && is_pay_to_script_hash(locking);
}

std::optional<input_verdict> before_redeem_script(const CScript& unlocking)
{
    if (!is_push_only(unlocking))
        return failure(err_signature_not_push_only, "the unlocking script of a P2SH output is not push-only");
    return std::nullopt;
}

}  // namespace input_rules

input_verdict verify_input_scripts(const CScript& unlocking, const CScript& locking, std::uint32_t flags,
                                   const BaseSignatureChecker& checker, input_observer* observer)
{
    if (auto failed = input_rules::before_scripts(unlocking, flags))
        return *failed;
    script_stack stack;
    if (auto failed = run(input_script::unlocking, unlocking, stack, flags, checker, observer))
        return *failed;
    const bool pay_to_script_hash = input_rules::runs_redeem_script(locking, flags);
    // The locking script consumes the redeem script from `stack`, so the state before it is saved.
    // With <sig> <redeem> unlocking OP_HASH160 <hash> OP_EQUAL, `stack` ends as <sig> <true> while
    // `unlocked` still holds both pushes.
    script_stack unlocked;
    if (pay_to_script_hash)
        unlocked = stack;
    if (auto failed = run(input_script::locking, locking, stack, flags, checker, observer))
        return *failed;
    if (auto failed = input_rules::judge_result(input_script::locking, stack))
        return *failed;
    if (!pay_to_script_hash)
        return {true, err_ok, {}};

    // Needed even after before_scripts, which asks for pushes only under flag_sig_push_only.
    // Coming after the locking script has been judged, it lets a hash mismatch be reported first.
    if (auto failed = input_rules::before_redeem_script(unlocking))
        return *failed;
    // The locking script hashed the top element, so the stack has one.
    const CScript redeem(unlocked.back());
    // The redeem script is not an argument to itself: only the pushes below it, such as <sig>,
    // stay as its input.
    unlocked.pop_back();
    if (auto failed = run(input_script::redeem, redeem, unlocked, flags, checker, observer))
        return *failed;
    if (auto failed = input_rules::judge_result(input_script::redeem, unlocked))
        return *failed;
    return {true, err_ok, {}};
}

input_verdict verify_input(const hashed_transaction& tx, std::size_t index, const TransactionOutput& spent,
                           std::uint32_t flags, const transaction_signature_checker::observer& observe_signatures,
                           input_observer* observer)
{
    // The amount goes to the checker because FORKID signatures commit to it. The index also
    // selects the unlocking script below with no range test, hence the precondition on it.
    const transaction_signature_checker checker(tx, {index, spent.value}, observe_signatures);
    return verify_input_scripts(tx.tx().inputs[index].unlocking_script, spent.locking_script, flags, checker,
                                observer);
}
