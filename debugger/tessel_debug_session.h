#pragma once

#include "debugger/debug_session.h"
#include "debugger/script_lines.h"
#include "debugger/step_history.h"
#include "debugger/tessel_program.h"

#include <tessel/script_compiler.h>

#include <cstddef>
#include <optional>

class Tessel_compiler;
class breakpoints;
class script_engine;

// Debugging a Tessel program on its source lines, with no screen. Start
// compiles the lines with the compiler, attached to the engine; the generated elements then run on that engine in
// order: a statement at a time (Step Over), an element at a time (Step
// Into), or up to the next line with a breakpoint (Continue, Fast Execute).
// The current line is the source line of the statement whose element runs
// next, so a loop's unrolled body visits its lines again on each pass.
//
// Statements inside a branch that is not taken still run in order (the
// interpreter skips their opcodes and tracks the OP_ELSE and OP_ENDIF among
// them), but Step Over, Continue and Fast Execute never stop on them: they
// do not run.
class Tessel_debug_session : public debug_session {
public:
    // All four must outlive the session.
    Tessel_debug_session(const script_lines& source, const breakpoints& marks, Tessel_compiler& compiler,
                         script_engine& engine);

    bool debugging() const override { return debugging_; }
    // The element that runs next.
    std::size_t position() const { return position_; }
    // The line of the statement that runs next, while debugging.
    std::optional<int> current_line() const override;
    std::optional<int> failed_line() const override { return failed_line_; }
    bool can_step_back() const override { return !history_.empty(); }
    // Only after Step Into: the other commands never stop there.
    bool skipping() const override;
    // The program of the last start.
    const Tessel_program& program() const { return program_; }

    // Attaches the engine to the compiler and compiles the lines, which
    // empties the stacks and fills the compiler's symbol table. On success
    // debugging begins at the first element, unless there is none (then the
    // message says so); a compile error is returned as the compiler's
    // message and debugging does not begin.
    outcome start() override;
    // Runs the rest of the current statement's elements, then on to the
    // next statement that runs (Step Over).
    debug_outcome step() override;
    // Runs one element (Step Into); the outcome's information names the
    // element that runs next as the listing shows it ("line 2: OP_ADD").
    debug_outcome step_element() override;
    std::string next_element() const;
    // Runs statements up to the next one that runs on a line with a
    // breakpoint (the current statement's own breakpoint does not stop it),
    // or to the end.
    debug_outcome continue_run(run_until until) override;
    // Starts when not debugging (a compile error comes back as an outcome
    // that did not start), then continues.
    debug_outcome fast_execute() override;
    void step_back() override;
    void stop() override;
    void forget_history() override;

private:
    // Runs elements [position, last) as one fragment; false on failure.
    bool run_to(std::size_t last, debug_outcome& outcome);
    // Runs on through statements that are not executed.
    bool skip_untaken(debug_outcome& outcome);
    debug_outcome end_check();
    void end_debugging();

    const script_lines& source_;
    const breakpoints& marks_;
    Tessel_compiler& compiler_;
    script_engine& engine_;
    Tessel_program program_;
    bool debugging_ = false;
    std::size_t position_ = 0;
    std::optional<int> failed_line_;
    step_history history_;
};
