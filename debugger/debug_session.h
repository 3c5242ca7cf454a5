#pragma once

#include "base/outcome.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a debugging command ended with, for the view to show. On failure
// the message is the failure's; for a batch of lines it begins "line N: ".
struct debug_outcome : outcome {
    // The failing line's own message, without the line.
    std::string error;
    std::optional<int> failed_line;
    // The end check found an OP_IF still open after the last line.
    bool open_conditional = false;
    // Debugging stopped: the last line ran, or a line failed.
    bool ended = false;
    // The run could not begin (a program that does not compile); `message`
    // says why.
    bool not_started = false;
    // What the step ran, for the information line; empty for none.
    std::string information;
};

class script_engine;

// How far Continue runs.
enum class run_until { next_breakpoint, end };

// What a run that reached its end says: ended, and whether an OP_IF is
// still open on `engine`.
debug_outcome run_ended(const script_engine& engine);

// What a run that line `line` ended with `error` says; `place` comes before
// the error in the message.
debug_outcome run_failed(int line, std::string error, std::string_view place = {});

// What a run that failed after its last line, by a rule of the end, says.
debug_outcome run_failed_at_end(std::string error);

// The operations that run next on `engine` stand in a branch of an OP_IF
// that is not taken.
bool in_untaken_branch(const script_engine& engine);

// Debugging a document's lines on its engine, with no screen: where the run
// stands, the commands that move it, and Step Back. Each kind of document
// (a listing of script lines, a Tessel program) has its own; the views
// drive them all through this one interface. Lines count from 0 and are
// the document's own (source lines of a program, not the rows a view shows).
class debug_session {
public:
    virtual ~debug_session() = default;

    virtual bool debugging() const = 0;
    // The line that runs next: while debugging, or where Fast Execute
    // stopped at a breakpoint without debugging.
    virtual std::optional<int> current_line() const = 0;
    // The line whose failure ended the last run, until the next command.
    virtual std::optional<int> failed_line() const = 0;
    virtual bool can_step_back() const = 0;

    // Begins a run at the first line on emptied stacks, running nothing.
    // False with the reason when it cannot begin; on success the message,
    // when there is one, is a note for the information line.
    virtual outcome start() = 0;
    // Runs the current line (statement). REQUIRES: debugging().
    virtual debug_outcome step() = 0;
    // Runs the smallest piece the session steps by. REQUIRES: debugging().
    virtual debug_outcome step_element() = 0;
    // Runs up to the next line with a breakpoint (the current line's own
    // breakpoint does not stop it), or to the end, past every breakpoint,
    // with run_until::end. One Step Back returns to where it began, unless
    // it failed. REQUIRES: debugging().
    virtual debug_outcome continue_run(run_until until) = 0;
    // Like continue_run, whether debugging or not: a run that is not under
    // way starts afresh on emptied stacks.
    virtual debug_outcome fast_execute() = 0;
    // Puts the stacks and the position back to before the last command
    // that ran; debugging resumes there if a failure or the end had stopped
    // it. REQUIRES: can_step_back().
    virtual void step_back() = 0;
    // Ends debugging and forgets the steps.
    virtual void stop() = 0;
    // The text changed: the remembered steps mean nothing any more, and a
    // run that is not under way starts again from the first line.
    virtual void forget_history() = 0;

    // Where within the current line the run stands, for a session that
    // steps inside lines ("line 3, op 2 of 5: OP_EQUALVERIFY"); empty when
    // it stands at a line's start or steps by whole lines.
    virtual std::string place_in_line() const { return {}; }
    // While debugging: the line that runs next stands in a branch of an
    // OP_IF that is not taken, so its operations are skipped.
    virtual bool skipping() const = 0;

    // Asked between the lines (statements) that Continue and Fast Execute
    // run one by one: true stops the run there, as a breakpoint would (a
    // user's Ctrl+C in a terminal).
    void set_interruption(std::function<bool()> requested) { interruption_ = std::move(requested); }

protected:
    bool interrupted() const { return interruption_ && interruption_(); }

private:
    std::function<bool()> interruption_;
};
