#pragma once

#include "debugger/debug_session.h"
#include "debugger/script_lines.h"
#include "debugger/step_history.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class breakpoints;
class script_engine_debugger;

// Debugging a listing of script lines on one engine: each line runs through
// the debugger's run(), whose stacks carry over from line to line. Script
// and spend views drive one, and so does `tessel debug`.
class script_debug_session : public debug_session {
public:
    // All three must outlive the session; the debugger must be attached to
    // an engine.
    script_debug_session(const script_lines& lines, const breakpoints& marks,
                         script_engine_debugger& debugger);

    // Runs the text of the lines from `first_line` on, as one fragment, on
    // the debugger's engine; by default the debugger's run(). A spend tied
    // to a transaction runs them where their blocks place them.
    using line_runner = std::function<command_result(int first_line, const std::string& text)>;
    void set_line_runner(line_runner run) { run_ = std::move(run); }

    bool debugging() const override { return debugging_; }
    // While debugging, and where Fast Execute stopped at a breakpoint.
    std::optional<int> current_line() const override;
    std::optional<int> failed_line() const override { return failed_line_; }
    bool can_step_back() const override { return !history_.empty(); }
    const step_history& history() const { return history_; }

    // Always begins, at line 0.
    command_result start() override;
    // Runs the current line alone.
    debug_outcome step() override;
    // A line is the smallest piece.
    debug_outcome step_element() override { return step(); }
    // Runs as one fragment; on failure the lines run again one by one from
    // the stacks before the batch, each a step of its own, so that the
    // failing line is named and the stacks are those it left.
    debug_outcome continue_run() override;
    // Skips empty lines, and does not begin debugging: a stop at a
    // breakpoint leaves the position for the next Fast Execute.
    debug_outcome fast_execute() override;
    void step_back() override;
    void stop() override;
    void forget_history() override;

private:
    debug_outcome run_batch(bool skip_empty);
    debug_outcome replay_lines(int first, int end);
    debug_outcome end_check();
    // `place` comes before the error in the outcome's message.
    debug_outcome failed(int line, std::string error, std::string_view place = {});
    void end_debugging();

    const script_lines& lines_;
    const breakpoints& marks_;
    script_engine_debugger& debugger_;
    line_runner run_;
    bool debugging_ = false;
    int current_line_ = 0;
    std::optional<int> failed_line_;
    step_history history_;
};
