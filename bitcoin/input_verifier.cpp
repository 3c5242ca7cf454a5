#include "bitcoin/input_verifier.h"

#include "bitcoin/script_error_text.h"

#include <optional>
#include <utility>

namespace {

input_verdict failure(ScriptError_t error, std::string message)
{
    return {false, error, std::move(message)};
}

// One script run on `stack` with a fresh alternate stack and no open
// conditionals; a failure when it stopped or left a conditional open.
std::optional<input_verdict> run(input_script which, const CScript& script, script_stack& stack, std::uint32_t flags,
                                 const BaseSignatureChecker& checker, input_observer* observer)
{
    script_stack altstack;
    std::vector<bool> exec_flags;
    if (observer != nullptr)
        observer->script_begins(which, script);
    ScriptError_t error = err_ok;
    const bool ran = EvalScript(stack, altstack, exec_flags, script, flags, checker, &error);
    if (observer != nullptr)
        observer->script_ended(which, stack, altstack);
    const std::string name(input_script_name(which));
    if (!ran)
        return failure(error, name + ": " + script_error_text(error));
    if (!exec_flags.empty())
        return failure(err_bad_if_structure, "OP_IF opened in the " + name + " is not closed there");
    return std::nullopt;
}

// The verdict on what a script left: its top element must be true.
std::optional<input_verdict> judge_result(input_script which, const script_stack& stack)
{
    const std::string name(input_script_name(which));
    if (stack.empty())
        return failure(err_false_result, "the " + name + " ends with an empty stack");
    if (!cast_to_bool(stack.back()))
        return failure(err_false_result, "the " + name + " ends with false on the stack");
    return std::nullopt;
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

input_verdict verify_input_scripts(const CScript& unlocking, const CScript& locking, std::uint32_t flags,
                                   const BaseSignatureChecker& checker, input_observer* observer)
{
    const bool push_only = is_push_only(unlocking);
    if ((flags & flag_sig_push_only) != 0 && !push_only)
        return failure(err_signature_not_push_only, "the unlocking script is not push-only");

    script_stack stack;
    if (auto failed = run(input_script::unlocking, unlocking, stack, flags, checker, observer))
        return *failed;
    const bool pay_to_script_hash = (flags & flag_p2sh) != 0 && is_pay_to_script_hash(locking);
    script_stack unlocked;
    if (pay_to_script_hash)
        unlocked = stack;
    if (auto failed = run(input_script::locking, locking, stack, flags, checker, observer))
        return *failed;
    if (auto failed = judge_result(input_script::locking, stack))
        return *failed;
    if (!pay_to_script_hash)
        return {true, err_ok, {}};

    if (!push_only)
        return failure(err_signature_not_push_only, "the unlocking script of a P2SH output is not push-only");
    // The locking script hashed the top element, so the stack has one.
    const CScript redeem(unlocked.back());
    unlocked.pop_back();
    if (auto failed = run(input_script::redeem, redeem, unlocked, flags, checker, observer))
        return *failed;
    if (auto failed = judge_result(input_script::redeem, unlocked))
        return *failed;
    return {true, err_ok, {}};
}

input_verdict verify_input(const hashed_transaction& tx, std::size_t index, const TransactionOutput& spent,
                           std::uint32_t flags, const transaction_signature_checker::observer& observe_signatures,
                           input_observer* observer)
{
    const transaction_signature_checker checker(tx, {index, spent.value}, observe_signatures);
    return verify_input_scripts(tx.tx().inputs[index].unlocking_script, spent.locking_script, flags, checker,
                                observer);
}
