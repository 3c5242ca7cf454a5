/*
 * Debugs a script listing by running it line by line, operation by operation or in batches. The
 * position is the pair current_line_ and op_, and the engine holds the stacks that belong to it;
 * both are saved to history_ before a command runs lines, which lets step_back undo it even after
 * a failure. Steps go through run_current_line. Continue and Fast Execute go through run_batches,
 * which runs many lines as one script and, when that fails, restores the engine and replays them
 * singly to find the failing line.
 */
#include "debugger/script_debug_session.h"

#include "debugger/breakpoints.h"
#include "workbench/op_stepper.h"
#include "workbench/script_text.h"

#include <tessel/script_engine.h>

// The operations of a line's script and where each begins.
struct script_debug_session::line_ops {
    // When the text does not compile, ops stays empty and count() is 0, so compiled.ok has to be
    // checked before bytes is used.
    compiled_script_text compiled;
    std::vector<script_op> ops;

    explicit line_ops(std::string_view text) : compiled(compile_script_text(text))
    {
        if (compiled.ok)
            ops = split_ops(compiled.script);
    }
    int count() const { return static_cast<int>(ops.size()); }
    // An op equal to count() gives the script's end: with three operations at offsets 0, 1 and 22
    // of a 23-byte script, bytes(1, 3) covers bytes 1 to 22.
    std::size_t offset(int op) const
    {
        return op < count() ? ops[static_cast<std::size_t>(op)].offset : compiled.script.size();
    }
    CScript bytes(int first, int last) const
    {
        return CScript(compiled.script.begin() + offset(first), compiled.script.begin() + offset(last));
    }
    // "op 2 of 5: OP_EQUALVERIFY"
    std::string place(int op) const
    {
        return "op " + std::to_string(op + 1) + " of " + std::to_string(count()) + ": " +
               ops[static_cast<std::size_t>(op)].name;
    }
};

script_debug_session::script_debug_session(const script_lines& lines, const breakpoints& marks,
                                           script_engine& engine)
    : lines_(lines), marks_(marks), engine_(engine)
{
}

script_run_result script_debug_session::run_fragment(const CScript& fragment, int, std::size_t)
{
    return run_script(engine_, fragment);
}

debug_outcome script_debug_session::finished()
{
    return run_ended(engine_);
}

bool script_debug_session::skipping() const
{
    return debugging_ && in_untaken_branch(engine_);
}

std::optional<int> script_debug_session::current_line() const
{
    if (debugging_ || current_line_ > 0)
        return current_line_;
    return std::nullopt;
}

outcome script_debug_session::start()
{
    debugging_ = true;
    current_line_ = 0;
    op_ = 0;
    failed_line_.reset();
    history_.clear();
    engine_.reset();
    return outcome::success();
}

bool script_debug_session::starts_script(int line) const
{
    return line == 0 || next_script_start(line - 1) == line;
}

// Runs the current line from op_ up to last_op, or to its end without one, and moves the position
// only past what succeeded. entering_script and leaving_script may refuse at a script's borders;
// after the document's last line leaving_script is not asked here, and end_check turns to
// finished().
outcome script_debug_session::run_current_line(const line_ops& line, std::optional<int> last_op)
{
    if (op_ == 0 && starts_script(current_line_))
        if (std::optional<std::string> refused = entering_script(current_line_))
            return outcome::failure(std::move(*refused));
    if (!line.compiled.ok)
        return outcome::failure(line.compiled.message);
    const int last = last_op.value_or(line.count());
    const script_run_result result = run_fragment(line.bytes(op_, last), current_line_, line.offset(op_));
    if (!result.ok) {
        std::string place;
        if (last_op || op_ > 0)
            place = line.place(op_) + ": ";
        return outcome::failure(place + result.message);
    }
    op_ = last;
    if (op_ < line.count())
        return outcome::success();
    ++current_line_;
    op_ = 0;
    if (current_line_ < lines_.line_count() && starts_script(current_line_))
        if (std::optional<std::string> refused = leaving_script(current_line_ - 1)) {
            // The finished line is made current again, so the refusal counts against it and not
            // against the next script.
            --current_line_;
            return outcome::failure(std::move(*refused));
        }
    return outcome::success();
}

debug_outcome script_debug_session::step()
{
    return step_in_line(false);
}

debug_outcome script_debug_session::step_element()
{
    return step_in_line(true);
}

debug_outcome script_debug_session::step_in_line(bool one_op)
{
    failed_line_.reset();
    if (current_line_ >= lines_.line_count())
        return end_check();
    history_.push(engine_, {current_line_, op_});
    const int at = current_line_;
    const line_ops line(lines_.line_text(at));
    // A line without operations has no op_ + 1 to run up to, so it is run whole and the position
    // moves on.
    const outcome result =
        run_current_line(line, one_op && line.count() > 0 ? std::optional<int>(op_ + 1) : std::nullopt);
    if (!result.ok)
        return failed(at, result.message);
    debug_outcome outcome = end_check();
    // If the line was left, the next one has to be compiled to name its operation. Once debugging
    // has ended, both overloads return an empty text.
    if (one_op)
        outcome.information = current_line_ == at ? next_operation(line) : next_operation();
    return outcome;
}

std::string script_debug_session::next_operation() const
{
    if (!debugging_ || current_line_ >= lines_.line_count())
        return {};
    return next_operation(line_ops(lines_.line_text(current_line_)));
}

std::string script_debug_session::next_operation(const line_ops& line) const
{
    if (!debugging_ || op_ >= line.count())
        return {};
    return "line " + std::to_string(current_line_ + 1) + ", " + line.place(op_);
}

debug_outcome script_debug_session::continue_run(run_until until)
{
    return run_batches(until);
}

debug_outcome script_debug_session::fast_execute()
{
    // A run from the first line starts on empty stacks, as Start Debugging
    // does; only a run stopped at a breakpoint carries on with its stacks.
    if (current_line_ == 0 && op_ == 0)
        engine_.reset();
    return run_batches(run_until::next_breakpoint);
}

debug_outcome script_debug_session::run_batches(run_until until)
{
    failed_line_.reset();
    const int count = lines_.line_count();
    if (current_line_ >= count)
        return end_check();
    // One step for the whole command, unless it fails.
    const step_place start{current_line_, op_};
    history_.push(engine_, start);
    // Lets the run leave a breakpoint it stands on, and puts off the first question about an
    // interruption until one batch has run.
    bool first = true;
    while (current_line_ < count && (first || until == run_until::end ||
                                     !marks_.contains(static_cast<unsigned>(current_line_)))) {
        if (!first && interrupted())
            return {};
        first = false;
        // The next batch ends at a breakpoint, where another script begins,
        // or at the end.
        int end = current_line_ + 1;
        const std::optional<int> next_script = next_script_start(current_line_);
        while (end < count && end != next_script &&
               (until == run_until::end || !marks_.contains(static_cast<unsigned>(end))))
            ++end;
        if (std::optional<debug_outcome> stopped = run_batch(end, start))
            return std::move(*stopped);
    }
    return end_check();
}

// Runs the lines up to but not including end. An empty result means they all passed and the
// command goes on; a value ends the command.
std::optional<debug_outcome> script_debug_session::run_batch(int end, step_place command_start)
{
    const script_engine before = engine_;
    const step_place from{current_line_, op_};
    if (op_ == 0 && starts_script(current_line_))
        if (std::optional<std::string> refused = entering_script(current_line_))
            return failed(current_line_, std::move(*refused));
    // The rest of the current line, then the lines after it, compiled
    // together as one text.
    const line_ops first(lines_.line_text(current_line_));
    std::string text;
    for (int line = current_line_ + 1; line < end; ++line) {
        // The lines become one text, so a comment that runs to the end of its line would swallow
        // the lines after it; the space keeps neighbouring words apart.
        text += remove_script_comments(lines_.line_text(line));
        text += ' ';
    }
    const compiled_script_text rest = compile_script_text(text);
    bool ran = first.compiled.ok && rest.ok;
    if (ran) {
        CScript batch = first.bytes(from.op, first.count());
        batch.append(rest.script.begin(), rest.script.end());
        ran = run_fragment(batch, from.line, first.offset(from.op)).ok;
    }
    if (!ran)
        return replay_lines(before, from, end, command_start);
    current_line_ = end;
    op_ = 0;
    if (current_line_ < lines_.line_count() && starts_script(current_line_))
        if (std::optional<std::string> refused = leaving_script(current_line_ - 1))
            return failed(current_line_ - 1, std::move(*refused));
    return std::nullopt;
}

std::optional<debug_outcome> script_debug_session::replay_lines(const script_engine& before, step_place from,
                                                                int end, step_place command_start)
{
    // A batch also fails when the lines together exceed the script size
    // limit; run alone, as Step and `tessel run` do, they may all pass. The
    // stacks before each line are kept, so that Step Back after a failure
    // returns to just before the failing line.
    engine_ = before;
    current_line_ = from.line;
    op_ = from.op;
    script_engine line_start = before;
    while (current_line_ < end) {
        if (current_line_ > from.line) {
            if (interrupted())
                return debug_outcome{};
            line_start = engine_;
        }
        const int line = current_line_;
        const outcome result = run_current_line(line_ops(lines_.line_text(line)), std::nullopt);
        if (!result.ok) {
            const step_place failing{line, line == from.line ? from.op : 0};
            if (failing.line != command_start.line || failing.op != command_start.op)
                history_.push(line_start, failing);
            return failed(line, result.message, "line " + std::to_string(line + 1) + ": ");
        }
    }
    return std::nullopt;
}

// Reports nothing while lines remain. Past the last one, or at once in an empty listing,
// finished() decides whether debugging ends.
debug_outcome script_debug_session::end_check()
{
    if (current_line_ < lines_.line_count())
        return {};
    debug_outcome outcome = finished();
    if (outcome.ended)
        end_debugging();
    return outcome;
}

debug_outcome script_debug_session::failed(int line, std::string error, std::string_view place)
{
    // line is a copy, so a caller may pass current_line_, which this call sets to 0. history_ is
    // kept for Step Back.
    end_debugging();
    failed_line_ = line;
    return run_failed(line, std::move(error), place);
}

void script_debug_session::end_debugging()
{
    debugging_ = false;
    current_line_ = 0;
    op_ = 0;
}

void script_debug_session::step_back()
{
    const step_place place = history_.pop(engine_);
    current_line_ = place.line;
    op_ = place.op;
    debugging_ = true;
    failed_line_.reset();
}

void script_debug_session::stop()
{
    // The engine is left alone, so the stacks stay as the run left them.
    end_debugging();
    failed_line_.reset();
    history_.clear();
}

void script_debug_session::forget_history()
{
    history_.clear();
    failed_line_.reset();
    // A position that Fast Execute left belongs to the old text: the next
    // run starts over.
    if (!debugging_) {
        current_line_ = 0;
        op_ = 0;
    }
}
