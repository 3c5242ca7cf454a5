/*
 * Runs a spend's two scripts as one listing and decides whether it succeeded. There are two ways
 * to judge: judge_spend looks at the run's result and the stacks left on the engine, while
 * judge_spend_as_node compiles both blocks and verifies them without using that engine. run_spend
 * and judge_debugged_spend prefer the node's verdict and fall back to judge_spend when a line does
 * not compile.
 */
#include "bitcoin/spend_runner.h"

#include "bitcoin/input_verifier.h"
#include "bitcoin/script_text.h"

namespace {

// Passes every question on, noting whether a signature was asked about.
class signature_probe : public BaseSignatureChecker {
public:
    // Keeps a reference, so `inner` must outlive the probe.
    explicit signature_probe(const BaseSignatureChecker& inner) : inner_(inner) {}

    bool check_signature(const std::vector<unsigned char>& signature, const std::vector<unsigned char>& pubkey,
                         const CScript& script_code, std::uint32_t flags) const override
    {
        // Set before the answer is known, because the question alone matters, whatever the inner
        // checker replies.
        reached_ = true;
        return inner_.check_signature(signature, pubkey, script_code, flags);
    }
    bool check_lock_time(const CScriptNum& lock_time) const override { return inner_.check_lock_time(lock_time); }
    bool check_sequence(const CScriptNum& sequence) const override { return inner_.check_sequence(sequence); }

    bool reached() const { return reached_; }

private:
    const BaseSignatureChecker& inner_;
    // Mutable because the checker interface is const and the note is taken inside check_signature.
    mutable bool reached_ = false;
};

}  // namespace

std::string_view spend_block_name(spend_block block)
{
    return block == spend_block::unlocking ? "unlocking" : "locking";
}

spend_block spend_listing::block_of(std::size_t line) const
{
    return line < unlocking_count ? spend_block::unlocking : spend_block::locking;
}

std::size_t spend_listing::line_in_block(std::size_t line) const
{
    return line < unlocking_count ? line : line - unlocking_count;
}

bool spend_listing::compile(spend_block block, CScript& script) const
{
    const bool unlocking = block == spend_block::unlocking;
    const std::size_t first = unlocking ? 0 : unlocking_count;
    const std::size_t last = unlocking ? unlocking_count : lines.size();
    script.clear();
    for (std::size_t i = first; i < last; ++i) {
        const compiled_script_text compiled = compile_script_text(lines[i]);
        if (!compiled.ok)
            return false;
        script.append(compiled.script.begin(), compiled.script.end());
    }
    return true;
}

spend_listing join_spend(const std::vector<std::string>& unlocking, const std::vector<std::string>& locking)
{
    // The count is taken before the locking lines are appended; it is the only record of where
    // they start.
    spend_listing listing{unlocking, unlocking.size()};
    listing.lines.insert(listing.lines.end(), locking.begin(), locking.end());
    return listing;
}

bool stack_top_is_true(const script_engine& engine)
{
    return !engine.main_stack.empty() && cast_to_bool(engine.main_stack.back());
}

spend_verdict judge_spend(const script_run_result& run, const script_engine& engine)
{
    const std::string failed = "Spend failed: ";
    if (!run.ok)
        return {false, failed + run.message};
    // Tested before the top element, because stack_top_is_true is also false for an empty stack
    // and the message would then name the wrong reason.
    if (engine.main_stack.empty())
        return {false, failed + "the stack is empty"};
    if (!stack_top_is_true(engine))
        return {false, failed + "the result is false"};
    return {true, "Spend succeeded"};
}

std::optional<spend_verdict> judge_spend_as_node(const spend_listing& listing, const spend_rules& rules)
{
    CScript unlocking, locking;
    if (!listing.compile(spend_block::unlocking, unlocking) || !listing.compile(spend_block::locking, locking))
        return std::nullopt;
    // Declared before the probe, which may hold a reference to it until verification ends.
    const BaseSignatureChecker no_transaction;
    const signature_probe checker(rules.checker != nullptr ? *rules.checker : no_transaction);
    const input_verdict verdict = verify_input_scripts(unlocking, locking, rules.flags, checker);
    if (verdict.ok)
        return spend_verdict{true, "Spend succeeded"};
    std::string text = "Spend failed: " + verdict.message;
    // The hint is added only when no transaction was given. With a real checker a failed signature
    // is a genuine result and needs no excuse.
    if (rules.checker == nullptr && checker.reached())
        text += " (signatures are checked only in a spend tied to a transaction)";
    return spend_verdict{false, std::move(text)};
}

spend_run_result run_spend(script_engine& engine, const spend_listing& listing, const line_observer& observe,
                           const fragment_runner& run, const std::optional<spend_rules>& rules)
{
    spend_run_result result;
    // The engine runs the listing even when the node's rules decide the verdict, so observers see
    // each step and result.run is filled either way.
    result.run = run_script_lines(engine, listing.lines, observe, run);
    std::optional<spend_verdict> node;
    if (rules)
        node = judge_spend_as_node(listing, *rules);
    result.verdict = node ? std::move(*node) : judge_spend(result.run, engine);
    return result;
}

spend_verdict judge_debugged_spend(const spend_listing& listing, const spend_rules& rules, const std::string& failure,
                                   const script_engine& engine)
{
    if (std::optional<spend_verdict> verdict = judge_spend_as_node(listing, rules))
        return std::move(*verdict);
    // Builds a failed run from the debugger's message. judge_spend returns on a failed run before
    // it looks at the stacks, so their contents do not matter here.
    return judge_spend({false, script_run_result::text_error, failure}, engine);
}
