#pragma once

#include "bitcoin/checked_transaction.h"
#include "bitcoin/input_verifier.h"
#include "debugger/script_debug_session.h"
#include "workbench/block_fragment_runner.h"
#include "workbench/spend_listing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A spend's lines as a session reads them: the unlocking script's lines,
// then the locking script's.
class spend_lines : public script_lines {
public:
    // The number of unlocking lines: the first locking line.
    virtual int unlocking_count() const = 0;
};

// A spend's lines held in memory, as read from its two files.
class listed_spend_lines : public spend_lines {
public:
    explicit listed_spend_lines(spend_listing listing) : listing_(std::move(listing)) {}

    int line_count() const override { return static_cast<int>(listing_.lines.size()); }
    std::string line_text(int line) const override { return listing_.lines[static_cast<std::size_t>(line)]; }
    int unlocking_count() const override { return static_cast<int>(listing_.unlocking_count); }

private:
    spend_listing listing_;
};

// The transaction a run of a spend is checked against, where the spend's
// input stands in it and the amount that input spends.
struct spend_tie {
    CMutableTransaction tx;
    std::uint32_t input = 0;
    std::int64_t amount = 0;
    // For the information line: "tied to two.txn (unsaved changes)".
    std::string description;
};

// One signature check made against the tied transaction, as a debugger
// shows it.
struct noted_signature_check {
    bool verified = false;
    std::string hash_type;   // "ALL|FORKID (0x41)"
    std::string digest;      // hex, byte-reversed as ids are shown
    std::string public_key;  // hex
    // The whole check in one line: "Signature verified: hash type ALL (0x01), ...".
    std::string text;
};

// Gives the tie a run starts with: nothing for a spend tied to no
// transaction; false with the reason when the transaction cannot be had.
using spend_tie_source = std::function<bool(std::optional<spend_tie>& tie, std::string& error)>;

// The one run of a spend, which the studio's spend view, `tessel debug` and
// `tessel run` all drive: the listing, stepped as any script listing is, the
// transaction it is tied to and the flags. Between and after the two
// scripts it applies the rules a node applies to an input (input_rules):
// before anything runs, the transaction's own rules and, with
// sig_push_only, a push-only unlocking script; a batch never spans the
// two scripts; the unlocking script closes its own conditionals; the
// locking script runs on the main stack the unlocking script left, with a
// fresh alternate stack; after it, the locking script's conditionals, its
// result, and for a pay-to-script-hash output the redeem script, run whole
// on the stack the unlocking script left, as one more step after the last
// line (Continue runs on through it). Signatures, lock times and
// sequences are checked against the tied transaction, each signature with
// the script code its whole block commits to; without one, every
// signature check fails. The stacks and the verdict come from this run.
class spend_session : public script_debug_session {
public:
    // All three must outlive the session. Untied, under verify_default_flags,
    // until told otherwise.
    spend_session(const spend_lines& lines, const breakpoints& marks, script_engine& engine);
    ~spend_session() override;

    // The flags every run goes by, the engine's too.
    void set_flags(std::uint32_t flags);
    std::uint32_t flags() const { return flags_; }
    // Asked at the start of each run.
    void set_tie_source(spend_tie_source source) { tie_source_ = std::move(source); }

    // The verdict on the run that ended last: "Spend succeeded", or "Spend
    // failed: " and the rule or script that failed. None while a run is
    // under way or after Step Back, a new start or a stop.
    const std::optional<spend_verdict>& verdict() const { return verdict_; }
    // The rule or script the last run failed by, while its verdict stands:
    // a script that stopped ("locking script: ...", with the interpreter's
    // code), or a rule of the input or the transaction.
    const std::optional<input_verdict>& failure() const { return failure_; }
    // The failure is a script that stopped on one of the listing's lines.
    bool failed_in_line() const { return failed_in_line_; }
    // The signature checks made against the tied transaction since the last
    // call, oldest first: "Signature verified: hash type ALL (0x01), ...".
    std::vector<std::string> take_signature_checks();
    // The same checks, each with its parts; they too are taken.
    std::vector<noted_signature_check> take_noted_signature_checks() { return std::exchange(checks_, {}); }

    // Begins as a script listing does; the note describes the tie.
    outcome start() override;
    debug_outcome step() override;
    debug_outcome step_element() override;
    debug_outcome continue_run(run_until until) override;
    debug_outcome fast_execute() override;
    void step_back() override;
    void stop() override;
    void forget_history() override;

protected:
    script_run_result run_fragment(const CScript& fragment, int line, std::size_t offset) override;
    std::optional<int> next_script_start(int line) const override;
    std::optional<std::string> entering_script(int line) override;
    std::optional<std::string> leaving_script(int line) override;
    debug_outcome finished() override;

private:
    class signature_probe;

    // Fails the run by `rule`: what the verdict says, and the outcome's
    // message.
    std::string fail_by(input_verdict rule);
    // Prepares the run: the tie, the transaction's rules, the compiled
    // scripts, and the unlocking script's rules.
    std::optional<std::string> begin_run();
    // The locking script starts on the stack the unlocking script left.
    std::optional<std::string> enter_locking_script();
    // The redeem script of a pay-to-script-hash output, run whole.
    debug_outcome run_redeem_script();
    void clear_failure();
    // Forgets the end of the last run: its verdict, its failure, a redeem
    // script still to run.
    void clear_run_end();
    // Sets the verdict of a command that ended the run.
    debug_outcome judged(debug_outcome outcome);

    const spend_lines& spend_lines_;
    std::uint32_t flags_;
    spend_tie_source tie_source_;

    // The state of the run under way, from its first line on.
    spend_listing listing_;
    std::unique_ptr<checked_transaction> tied_;
    std::unique_ptr<signature_probe> checker_;
    std::unique_ptr<block_fragment_runner> runner_;
    bool pays_to_script_hash_ = false;
    // The run stands after the locking script, its redeem script next.
    bool redeem_next_ = false;
    script_stack unlocked_;  // what the unlocking script left, for the redeem script
    std::optional<input_verdict> failure_;
    bool failed_in_line_ = false;
    std::optional<spend_verdict> verdict_;
    std::vector<noted_signature_check> checks_;
};
