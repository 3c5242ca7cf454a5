#pragma once

#include "debugger/debug_session.h"
#include "debugger/script_lines.h"
#include "debugger/step_history.h"
#include "workbench/script_runner.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class breakpoints;

// Debugging a listing of script lines on one engine, whose stacks carry
// over from line to line: a line at a time (Step Over), an operation at a
// time (Step Into), or up to the next line with a breakpoint (Continue,
// Fast Execute). Script views drive one, and so does `tessel debug`; a
// spend's listing, which holds two scripts, is debugged by the spend_session
// built on it.
class script_debug_session : public debug_session {
public:
    // All three must outlive the session; the lines run on the engine's
    // stacks.
    script_debug_session(const script_lines& lines, const breakpoints& marks, script_engine& engine);

    bool debugging() const override { return debugging_; }
    // While debugging, and where Fast Execute stopped at a breakpoint.
    std::optional<int> current_line() const override;
    std::optional<int> failed_line() const override { return failed_line_; }
    bool can_step_back() const override { return !history_.empty(); }
    bool skipping() const override;

    // Always begins, at line 0.
    outcome start() override;
    // Runs the rest of the current line.
    debug_outcome step() override;
    // Runs the current line's next operation alone; the outcome's
    // information names the operation that runs next ("line 3, op 2 of 5:
    // OP_EQUALVERIFY"). A line with no operations runs as a step.
    debug_outcome step_element() override;
    // Runs the lines as few fragments (a batch never spans two scripts of
    // the listing); on failure the failing fragment's lines run again one
    // by one from the stacks before it, so that the failing line is named
    // and the stacks are those it left, and Step Back then returns to just
    // before that line.
    debug_outcome continue_run(run_until until) override;
    // Does not begin debugging: a stop at a breakpoint leaves the position
    // for the next Fast Execute.
    debug_outcome fast_execute() override;
    void step_back() override;
    void stop() override;
    void forget_history() override;

    // "line 3, op 2 of 5: OP_EQUALVERIFY" for the operation that runs next;
    // empty when there is none or its line does not compile.
    std::string next_operation() const;
    // The next operation, unless it is its line's first.
    std::string place_in_line() const override { return op_ > 0 ? next_operation() : std::string(); }
    // The operation of the current line that runs next, counted from 0.
    int current_op() const { return op_; }

protected:
    // What a listing of several scripts adds, for spend_session. By default
    // the listing is one script and the lines run with run_script.

    // Runs compiled bytes of the listing on the engine: `fragment` begins
    // `offset` bytes into the script of line `line`.
    virtual script_run_result run_fragment(const CScript& fragment, int line, std::size_t offset);
    // The first line after `line` where another script of the listing
    // begins: a batch stops before it, though no breakpoint is set there.
    virtual std::optional<int> next_script_start(int /*line*/) const { return std::nullopt; }
    // The run is about to enter the script that begins at `line` (line 0,
    // or a next_script_start): nothing, or why it fails there.
    virtual std::optional<std::string> entering_script(int /*line*/) { return std::nullopt; }
    // The script that ends with line `line` has run (not the last): nothing,
    // or why the run fails there.
    virtual std::optional<std::string> leaving_script(int /*line*/) { return std::nullopt; }
    // What a run that passed the last line ends with; called again by the
    // next command when it did not end the run (there is more to run after
    // the last line: a spend's redeem script).
    virtual debug_outcome finished();

    script_engine& engine() const { return engine_; }
    const script_lines& lines() const { return lines_; }

private:
    struct line_ops;

    // Step and Step Into: the current line's next operation alone
    // (`one_op`, unless the line has none) or the rest of the line.
    debug_outcome step_in_line(bool one_op);
    // Runs the current line, whose operations are `line`, from its current
    // operation to `last_op` (the end of the line when absent), and moves
    // past what ran, entering and leaving scripts on the way.
    outcome run_current_line(const line_ops& line, std::optional<int> last_op);
    // next_operation() for a current line whose operations are `line`.
    std::string next_operation(const line_ops& line) const;
    bool starts_script(int line) const;
    // Runs from the current place up to the next line with a breakpoint
    // (none, for run_until::end) or the end, script by script.
    debug_outcome run_batches(run_until until);
    // Runs from the current place up to `end` (a breakpoint, a script's
    // start or the end) as one fragment, for the command that began at
    // `command_start`; what the command ends with, when it ends here.
    std::optional<debug_outcome> run_batch(int end, step_place command_start);
    // Runs the lines of a batch that failed one by one, from `before`; what
    // the command ends with when a line fails or it is interrupted.
    std::optional<debug_outcome> replay_lines(const script_engine& before, step_place from, int end,
                                              step_place command_start);
    debug_outcome end_check();
    // `place` comes before the error in the outcome's message.
    debug_outcome failed(int line, std::string error, std::string_view place = {});
    void end_debugging();

    const script_lines& lines_;
    const breakpoints& marks_;
    script_engine& engine_;
    bool debugging_ = false;
    int current_line_ = 0;
    int op_ = 0;
    std::optional<int> failed_line_;
    step_history history_;
};
