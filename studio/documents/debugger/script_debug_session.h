#pragma once

#include "documents/debugger/step_history.h"

#include <optional>
#include <string>
#include <string_view>

class breakpoints;
class multi_line_document;
class script_engine_debugger;

// What a debugging command ended with, for the view to show.
struct debug_outcome {
    bool ok = true;
    // The failure's message; for a batch of lines it begins "line N: ".
    std::string message;
    // The failing line's own message, without the line.
    std::string error;
    std::optional<int> failed_line;
    // The end check found an OP_IF still open after the last line.
    bool open_conditional = false;
    // Debugging stopped: the last line ran, or a line failed.
    bool ended = false;
};

// Debugging a listing of script lines on one engine, with no screen: the
// position of the next line to run, stepping, continuing to a breakpoint,
// fast execution, stopping, and stepping back. Script and spend views drive
// one; each line runs through the debugger's run(), whose stacks carry over
// from line to line.
class script_debug_session {
public:
    // All three must outlive the session; the debugger must be attached to
    // an engine.
    script_debug_session(const multi_line_document& lines, const breakpoints& marks,
                         script_engine_debugger& debugger);

    bool debugging() const { return debugging_; }
    // The next line to run: 0 when not debugging, unless Fast Execute left
    // a later one.
    int current_line() const { return current_line_; }
    // The line whose failure ended the last run, until the next command.
    std::optional<int> failed_line() const { return failed_line_; }
    bool can_step_back() const { return !history_.empty(); }
    const step_history& history() const { return history_; }

    // Begins a run at line 0 on emptied stacks. Runs nothing.
    void start();
    // Runs the current line alone. REQUIRES: debugging().
    debug_outcome step();
    // Runs from the current line up to the next line with a breakpoint (the
    // current line's own breakpoint does not stop it) or to the end, as one
    // fragment; on failure the lines run again one by one from the stacks
    // before the batch, each a step of its own, so that the failing line is
    // named and the stacks are those it left. REQUIRES: debugging().
    debug_outcome continue_run();
    // Like continue_run, whether debugging or not, skipping empty lines;
    // from line 0 it first empties the stacks.
    debug_outcome fast_execute();
    // Puts the stacks and the current line back to before the last step or
    // batch; debugging resumes there if a failure or the end had stopped
    // it. REQUIRES: can_step_back().
    void step_back();
    // Ends debugging and forgets the steps.
    void stop();
    // The text changed: the remembered line numbers mean nothing any more,
    // and when not debugging the next run starts from line 0.
    void forget_history();

private:
    std::string line_text(int line) const;
    debug_outcome run_batch(bool skip_empty);
    debug_outcome replay_lines(int first, int end);
    debug_outcome end_check();
    // `place` comes before the error in the outcome's message.
    debug_outcome failed(int line, std::string error, std::string_view place = {});
    void end_debugging();

    const multi_line_document& lines_;
    const breakpoints& marks_;
    script_engine_debugger& debugger_;
    bool debugging_ = false;
    int current_line_ = 0;
    std::optional<int> failed_line_;
    step_history history_;
};
