#pragma once

#include "bitcoin/script_runner.h"
#include "debugger/debug_session.h"
#include "debugger/script_lines.h"
#include "debugger/step_history.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class breakpoints;

// Debugging a listing of script lines on one engine, whose stacks carry
// over from line to line: a line at a time (Step Over), an operation at a
// time (Step Into), or up to the next line with a breakpoint (Continue,
// Fast Execute). Script and spend views drive one, and so does
// `tessel debug`.
class script_debug_session : public debug_session {
public:
    // All three must outlive the session; the lines run on the engine's
    // stacks.
    script_debug_session(const script_lines& lines, const breakpoints& marks, script_engine& engine);

    // Runs compiled bytes of the listing on the engine: `fragment` begins
    // `offset` bytes into the script of line `line`. By default run_script;
    // a spend tied to a transaction runs them where their blocks place them.
    using fragment_runner =
        std::function<script_run_result(script_engine&, const CScript& fragment, int line, std::size_t offset)>;
    void set_fragment_runner(fragment_runner run) { run_ = std::move(run); }

    bool debugging() const override { return debugging_; }
    // While debugging, and where Fast Execute stopped at a breakpoint.
    std::optional<int> current_line() const override;
    std::optional<int> failed_line() const override { return failed_line_; }
    bool can_step_back() const override { return !history_.empty(); }
    bool skipping() const override;

    // Always begins, at line 0.
    command_result start() override;
    // Runs the rest of the current line.
    debug_outcome step() override;
    // Runs the current line's next operation alone; the outcome's
    // information names the operation that runs next ("line 3, op 2 of 5:
    // OP_EQUALVERIFY"). A line with no operations runs as a step.
    debug_outcome step_element() override;
    // Runs as one fragment; on failure the lines run again one by one from
    // the stacks before the batch, each a step of its own, so that the
    // failing line is named and the stacks are those it left.
    debug_outcome continue_run() override;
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

private:
    struct line_ops;

    // Step and Step Into: the current line's next operation alone
    // (`one_op`, unless the line has none) or the rest of the line.
    debug_outcome step_in_line(bool one_op);
    // Runs the current line, whose operations are `line`, from its current
    // operation to `last_op` (the end of the line when absent) and moves
    // past what ran.
    command_result run_current_line(const line_ops& line, std::optional<int> last_op);
    // next_operation() for a current line whose operations are `line`.
    std::string next_operation(const line_ops& line) const;
    debug_outcome run_batch();
    debug_outcome replay_lines(step_place from, int end);
    debug_outcome end_check();
    // `place` comes before the error in the outcome's message.
    debug_outcome failed(int line, std::string error, std::string_view place = {});
    void end_debugging();

    const script_lines& lines_;
    const breakpoints& marks_;
    script_engine& engine_;
    fragment_runner run_;
    bool debugging_ = false;
    int current_line_ = 0;
    int op_ = 0;
    std::optional<int> failed_line_;
    step_history history_;
};
