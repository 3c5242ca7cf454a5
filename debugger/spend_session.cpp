/*
 * Runs an unlocking and a locking script as one listing and judges the result as an input of a
 * transaction. The base session drives the lines and calls back into entering_script,
 * run_fragment, leaving_script and finished, which apply the rules around the scripts. Those hooks
 * leave the reason for a failure in failure_, and the public commands pass their outcome through
 * judged, which turns it into a verdict. begin_run has to come first in a run, since it builds the
 * runner_ and checker_ that the later hooks use.
 */
#include "debugger/spend_session.h"

#include "bitcoin/transaction_rules.h"
#include "workbench/script_text.h"

#include <tessel/hex.h>
#include <tessel/interpreter.h>
#include <tessel/script_engine.h>

// Passes every question on to the tied transaction's checker, or fails it
// when there is none, noting whether a signature was asked about.
class spend_session::signature_probe : public BaseSignatureChecker {
public:
    explicit signature_probe(const BaseSignatureChecker* tied) : tied_(tied) {}

    bool check_signature(const std::vector<unsigned char>& signature, const std::vector<unsigned char>& pubkey,
                         const CScript& script_code, std::uint32_t flags) const override
    {
        // Set even when untied, so that judged can tell a failure that involved a signature from
        // one that did not.
        reached_ = true;
        return tied_ != nullptr && tied_->check_signature(signature, pubkey, script_code, flags);
    }
    bool check_lock_time(const CScriptNum& lock_time) const override
    {
        return tied_ != nullptr && tied_->check_lock_time(lock_time);
    }
    bool check_sequence(const CScriptNum& sequence) const override
    {
        return tied_ != nullptr && tied_->check_sequence(sequence);
    }

    bool tied() const { return tied_ != nullptr; }
    bool reached() const { return reached_; }

private:
    const BaseSignatureChecker* tied_;
    // Mutable because the checker's interface is const.
    mutable bool reached_ = false;
};

namespace {

noted_signature_check noted_check(const signature_check& check)
{
    return {check.verified, hash_type_text(check.hash_type), hash_to_hex(check.digest), encode_hex(*check.pubkey),
            std::string(check.verified ? "Signature verified: " : "Signature not verified: ") +
                describe_signature_check(check)};
}

}  // namespace

spend_session::spend_session(const spend_lines& lines, const breakpoints& marks, script_engine& engine)
    : script_debug_session(lines, marks, engine), spend_lines_(lines), flags_(verify_default_flags)
{
    engine.flags = flags_;
}

// Defaulted here, where signature_probe is complete, because the unique_ptr to it needs the full
// type to delete it.
spend_session::~spend_session() = default;

void spend_session::set_flags(std::uint32_t flags)
{
    // Both copies must agree: the rules and the redeem script go by flags_, while the engine
    // carries its own.
    flags_ = flags;
    engine().flags = flags;
}

std::vector<std::string> spend_session::take_signature_checks()
{
    std::vector<std::string> texts;
    for (noted_signature_check& check : take_noted_signature_checks())
        texts.push_back(std::move(check.text));
    return texts;
}

outcome spend_session::start()
{
    verdict_.reset();
    outcome started = script_debug_session::start();
    if (tie_source_) {
        // This tie serves only for its description and is then dropped; begin_run asks the source
        // again. An error here does not stop the start, but the same error in begin_run fails the
        // run.
        std::optional<spend_tie> tie;
        std::string error;
        if (!tie_source_(tie, error))
            started.message = "untied: " + error;
        else if (tie)
            started.message = tie->description;
    }
    return started;
}

debug_outcome spend_session::step()
{
    clear_failure();
    return judged(script_debug_session::step());
}

debug_outcome spend_session::step_element()
{
    clear_failure();
    return judged(script_debug_session::step_element());
}

debug_outcome spend_session::continue_run(run_until until)
{
    clear_failure();
    // When the first call ends in finished() with the redeem script waiting, redeem_next_ is set
    // and a second call runs it. A stop at a breakpoint leaves the flag unset, so the run stays
    // there.
    debug_outcome outcome = script_debug_session::continue_run(until);
    // Continue runs on through the redeem script, where a step stops.
    if (redeem_next_ && !outcome.ended)
        outcome = script_debug_session::continue_run(until);
    return judged(std::move(outcome));
}

debug_outcome spend_session::fast_execute()
{
    clear_failure();
    debug_outcome outcome = script_debug_session::fast_execute();
    if (redeem_next_ && !outcome.ended)
        outcome = script_debug_session::fast_execute();
    return judged(std::move(outcome));
}

// Leaves redeem_next_ alone, because finished() in the command about to run still has to see it.
void spend_session::clear_failure()
{
    failure_.reset();
    failed_in_line_ = false;
}

void spend_session::clear_run_end()
{
    verdict_.reset();
    clear_failure();
    redeem_next_ = false;
}

void spend_session::step_back()
{
    clear_run_end();
    script_debug_session::step_back();
}

void spend_session::stop()
{
    clear_run_end();
    script_debug_session::stop();
}

void spend_session::forget_history()
{
    clear_run_end();
    script_debug_session::forget_history();
}

std::optional<int> spend_session::next_script_start(int line) const
{
    const int boundary = spend_lines_.unlocking_count();
    if (line < boundary && boundary < lines().line_count())
        return boundary;
    return std::nullopt;
}

std::string spend_session::fail_by(input_verdict rule)
{
    // A rule belongs to no line, even if an earlier fragment had failed in one.
    failed_in_line_ = false;
    std::string message = rule.message;
    failure_ = std::move(rule);
    return message;
}

std::optional<std::string> spend_session::begin_run()
{
    clear_run_end();
    checks_.clear();
    // Released in order of dependence: runner_ was built on checker_, which points to the checker
    // inside tied_.
    runner_.reset();
    checker_.reset();
    tied_.reset();
    listing_ = spend_listing{all_lines(lines()), static_cast<std::size_t>(spend_lines_.unlocking_count())};

    std::optional<spend_tie> tie;
    std::string error;
    if (tie_source_ && !tie_source_(tie, error))
        return fail_by({false, err_unknown, "the transaction the spend is tied to: " + error});
    if (tie) {
        // Only the spend's own input is known to spend an amount.
        transaction_context context;
        if (tie->tx.inputs.size() == 1)
            context.spent_amounts = {tie->amount};
        // Has to precede the construction of tied_, which moves the transaction out of the tie.
        if (const auto broken = check_transaction_rules(tie->tx, context))
            return fail_by({false, err_unknown, "transaction: " + broken->message});
        tied_ = std::make_unique<checked_transaction>(std::move(tie->tx), signed_input{tie->input, tie->amount},
                                             [this](const signature_check& check) {
                                                 checks_.push_back(noted_check(check));
                                             });
    }
    checker_ = std::make_unique<signature_probe>(tied_ ? &tied_->checker() : nullptr);
    runner_ = std::make_unique<block_fragment_runner>(listing_, *checker_);

    const CScript& unlocking = runner_->script(spend_block::unlocking);
    // run_fragment sees only a piece at a time, so the size of the whole script is tested here,
    // before any of it runs.
    if (unlocking.size() > max_script_size)
        return fail_by(input_rules::script_failed(input_script::unlocking, err_script_too_big));
    if (auto refused = input_rules::before_scripts(unlocking, flags_))
        return fail_by(std::move(*refused));
    return std::nullopt;
}

std::optional<std::string> spend_session::enter_locking_script()
{
    const CScript& locking = runner_->script(spend_block::locking);
    if (locking.size() > max_script_size)
        return fail_by(input_rules::script_failed(input_script::locking, err_script_too_big));
    pays_to_script_hash_ = input_rules::runs_redeem_script(locking, flags_);
    // Copied before the locking script consumes it, and only when a redeem script will need it.
    if (pays_to_script_hash_)
        unlocked_ = engine().main_stack;
    engine().alt_stack.clear();
    return std::nullopt;
}

std::optional<std::string> spend_session::entering_script(int line)
{
    if (line == 0) {
        if (auto refused = begin_run())
            return refused;
        if (spend_lines_.unlocking_count() > 0)
            return std::nullopt;
    }
    return enter_locking_script();
}

std::optional<std::string> spend_session::leaving_script(int)
{
    // The line is not needed: of the two scripts, only the unlocking one is left before the
    // listing's end.
    if (auto open = input_rules::after_script(input_script::unlocking, engine().exec_flags))
        return fail_by(std::move(*open));
    return std::nullopt;
}

script_run_result spend_session::run_fragment(const CScript& fragment, int line, std::size_t offset)
{
    const auto at = static_cast<std::size_t>(line);
    script_run_result result = runner_->run(engine(), at, offset, fragment);
    failed_in_line_ = !result.ok;
    if (!result.ok) {
        const input_script which =
            listing_.block_of(at) == spend_block::unlocking ? input_script::unlocking : input_script::locking;
        failure_ = input_rules::script_failed(which, static_cast<ScriptError_t>(result.error));
    } else {
        // When a failed batch is replayed line by line, the lines that pass clear the batch's
        // failure, so what remains comes from the line that failed.
        failure_.reset();
    }
    return result;
}

debug_outcome spend_session::finished()
{
    // The second call after the last line; the flag is cleared first so that the redeem script
    // runs once.
    if (redeem_next_) {
        redeem_next_ = false;
        return run_redeem_script();
    }
    const int count = lines().line_count();
    const int boundary = spend_lines_.unlocking_count();
    // Scripts with no lines were never entered or left along the way.
    std::optional<std::string> refused;
    // Makes up for the hooks the lines did not trigger. An empty listing needs entering_script(0),
    // which covers both scripts; with 2 unlocking lines of 2, leaving_script(1) runs here and then
    // the locking script is entered.
    if (count == 0)
        refused = entering_script(0);
    else if (boundary == count)
        refused = leaving_script(count - 1);
    if (!refused && boundary == count && count > 0)
        refused = enter_locking_script();
    if (!refused)
        if (auto open = input_rules::after_script(input_script::locking, engine().exec_flags))
            refused = fail_by(std::move(*open));
    if (refused)
        return run_failed_at_end(std::move(*refused));
    // The script ran to its end, so the run closes through run_ended, and failure_ alone carries
    // the bad result to judged.
    if (auto result = input_rules::judge_result(input_script::locking, engine().main_stack)) {
        failure_ = std::move(result);
        return run_ended(engine());
    }
    if (!pays_to_script_hash_)
        return run_ended(engine());
    if (auto not_push_only = input_rules::before_redeem_script(runner_->script(spend_block::unlocking))) {
        failure_ = std::move(not_push_only);
        return run_ended(engine());
    }
    // The stacks the locking script left stay on show for a step.
    redeem_next_ = true;
    debug_outcome waiting;
    waiting.information = "next: the P2SH redeem script, " + script_to_text(CScript(unlocked_.back()), false);
    return waiting;
}

debug_outcome spend_session::run_redeem_script()
{
    script_engine& on = engine();
    // The locking script hashed the top element, so there is one.
    const CScript redeem(unlocked_.back());
    // If the unlocking script left a signature and the redeem script, the redeem script runs with
    // just the signature on the stack, not with what the locking script left.
    unlocked_.pop_back();
    on.main_stack = std::move(unlocked_);
    on.alt_stack.clear();
    on.exec_flags.clear();
    ScriptError_t error = err_ok;
    const bool ran = EvalScript(on.main_stack, on.alt_stack, on.exec_flags, redeem, flags_, *checker_, &error);
    debug_outcome outcome;
    if (!ran)
        outcome = run_failed_at_end(fail_by(input_rules::script_failed(input_script::redeem, error)));
    else if (auto open = input_rules::after_script(input_script::redeem, on.exec_flags))
        outcome = run_failed_at_end(fail_by(std::move(*open)));
    else {
        // Empty when the result is good, which judged reads as success.
        failure_ = input_rules::judge_result(input_script::redeem, on.main_stack);
        outcome = run_ended(on);
    }
    // Set after the branches, since each of them replaces the whole outcome.
    outcome.information = "P2SH redeem script: " + script_to_text(redeem, false);
    return outcome;
}

debug_outcome spend_session::judged(debug_outcome outcome)
{
    if (!outcome.ended)
        return outcome;
    std::string text;
    // failure_ comes first because a run can end without an error in its outcome and still fail by
    // a rule.
    if (failure_)
        text = failure_->message;
    else if (!outcome.ok)
        text = outcome.error;  // a line that does not compile
    if (text.empty()) {
        verdict_ = spend_verdict{true, "Spend succeeded"};
        return outcome;
    }
    // checker_ is null when begin_run refused before building it, as when the transaction breaks a
    // rule. The note is added only if a script asked for a signature check with no transaction
    // tied.
    if (checker_ && !checker_->tied() && checker_->reached())
        text += " (signatures are checked only in a spend tied to a transaction)";
    verdict_ = spend_verdict{false, "Spend failed: " + text};
    return outcome;
}
