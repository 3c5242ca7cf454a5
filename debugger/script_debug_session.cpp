#include "debugger/script_debug_session.h"

#include "bitcoin/op_stepper.h"
#include "bitcoin/script_text.h"
#include "debugger/breakpoints.h"

#include <tessel/script_engine.h>

// The operations of a line's script and where each begins.
struct script_debug_session::line_ops {
    compiled_script_text compiled;
    std::vector<script_op> ops;

    explicit line_ops(std::string_view text) : compiled(compile_script_text(text))
    {
        if (compiled.ok)
            ops = split_ops(compiled.script);
    }
    int count() const { return static_cast<int>(ops.size()); }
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
    : lines_(lines),
      marks_(marks),
      engine_(engine),
      run_([](script_engine& on, const CScript& fragment, int, std::size_t) { return run_script(on, fragment); })
{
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

command_result script_debug_session::start()
{
    debugging_ = true;
    current_line_ = 0;
    op_ = 0;
    failed_line_.reset();
    history_.clear();
    engine_.reset();
    return {true, {}};
}

command_result script_debug_session::run_current_line(const line_ops& line, std::optional<int> last_op)
{
    if (!line.compiled.ok)
        return {false, line.compiled.message};
    const int last = last_op.value_or(line.count());
    const script_run_result result =
        run_(engine_, line.bytes(op_, last), current_line_, line.offset(op_));
    if (!result.ok) {
        std::string place;
        if (last_op || op_ > 0)
            place = line.place(op_) + ": ";
        return {false, place + result.message};
    }
    op_ = last;
    if (op_ >= line.count()) {
        ++current_line_;
        op_ = 0;
    }
    return {true, {}};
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
    const command_result result =
        run_current_line(line, one_op && line.count() > 0 ? std::optional<int>(op_ + 1) : std::nullopt);
    if (!result.first)
        return failed(at, result.second);
    debug_outcome outcome = end_check();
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

debug_outcome script_debug_session::continue_run()
{
    return run_batch();
}

debug_outcome script_debug_session::fast_execute()
{
    // A run from the first line starts on empty stacks, as Start Debugging
    // does; only a run stopped at a breakpoint carries on with its stacks.
    if (current_line_ == 0 && op_ == 0)
        engine_.reset();
    return run_batch();
}

debug_outcome script_debug_session::run_batch()
{
    failed_line_.reset();
    const int count = lines_.line_count();
    if (current_line_ >= count)
        return end_check();
    const step_place from{current_line_, op_};
    history_.push(engine_, from);
    // The rest of the current line, then the lines after it up to the next
    // breakpoint, compiled together as one text.
    const line_ops first(lines_.line_text(current_line_++));
    op_ = 0;
    std::string text;
    while (current_line_ < count && !marks_.contains(static_cast<unsigned>(current_line_))) {
        text += remove_script_comments(lines_.line_text(current_line_++));
        text += ' ';
    }
    const compiled_script_text rest = compile_script_text(text);
    if (!first.compiled.ok || !rest.ok)
        return replay_lines(from, current_line_);
    CScript batch = first.bytes(from.op, first.count());
    batch.append(rest.script.begin(), rest.script.end());
    if (!run_(engine_, batch, from.line, first.offset(from.op)).ok)
        return replay_lines(from, current_line_);
    return end_check();
}

debug_outcome script_debug_session::replay_lines(step_place from, int end)
{
    // A batch also fails when the lines together exceed the script size
    // limit; run alone, as Step and `tessel run` do, they may all pass.
    // Each line is remembered as a step of its own, so that Step Back
    // after a failure returns to just before the failing line.
    history_.restore_last(engine_);
    current_line_ = from.line;
    op_ = from.op;
    while (current_line_ < end) {
        if (current_line_ > from.line) {
            if (interrupted())
                return {};
            history_.push(engine_, {current_line_, 0});
        }
        const int line = current_line_;
        const command_result result = run_current_line(line_ops(lines_.line_text(line)), std::nullopt);
        if (!result.first)
            return failed(line, result.second, "line " + std::to_string(line + 1) + ": ");
    }
    return end_check();
}

debug_outcome script_debug_session::end_check()
{
    if (current_line_ < lines_.line_count())
        return {};
    end_debugging();
    return run_ended(engine_);
}

debug_outcome script_debug_session::failed(int line, std::string error, std::string_view place)
{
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
