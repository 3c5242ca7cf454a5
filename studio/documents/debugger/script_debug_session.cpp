#include "documents/debugger/script_debug_session.h"

#include "bitcoin/script_text.h"
#include "documents/debugger/breakpoints.h"
#include "shell/multi_line_document.h"

#include <tessel/script_engine.h>
#include <tessel/script_engine_debugger.h>

script_debug_session::script_debug_session(const multi_line_document& lines, const breakpoints& marks,
                                           script_engine_debugger& debugger)
    : lines_(lines),
      marks_(marks),
      debugger_(debugger),
      run_([this](int, const std::string& text) { return debugger_.run(text); })
{
}

std::string script_debug_session::line_text(int line) const
{
    return lines_.get_line(line).text;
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
    failed_line_.reset();
    history_.clear();
    debugger_.engine->reset();
    return {true, {}};
}

debug_outcome script_debug_session::step()
{
    failed_line_.reset();
    if (current_line_ >= lines_.line_count())
        return end_check();
    history_.push(*debugger_.engine, current_line_);
    const int line = current_line_++;
    const command_result result = run_(line, line_text(line));
    if (!result.first)
        return failed(line, result.second);
    return end_check();
}

debug_outcome script_debug_session::continue_run()
{
    return run_batch(false);
}

debug_outcome script_debug_session::fast_execute()
{
    // A run from the first line starts on empty stacks, as Start Debugging
    // does; only a run stopped at a breakpoint carries on with its stacks.
    if (current_line_ == 0)
        debugger_.engine->reset();
    return run_batch(true);
}

debug_outcome script_debug_session::run_batch(bool skip_empty)
{
    failed_line_.reset();
    const int count = lines_.line_count();
    if (current_line_ >= count)
        return end_check();
    history_.push(*debugger_.engine, current_line_);
    const int first = current_line_;
    std::string batch;
    do {
        const std::string text = line_text(current_line_++);
        if (skip_empty && text.empty())
            continue;
        batch += remove_script_comments(text);
        batch += ' ';
    } while (current_line_ < count && !marks_.contains(static_cast<unsigned>(current_line_)));

    if (!run_(first, batch).first)
        return replay_lines(first, current_line_);
    return end_check();
}

debug_outcome script_debug_session::replay_lines(int first, int end)
{
    // A batch also fails when the lines together exceed the script size
    // limit; run alone, as Step and `tessel run` do, they may all pass.
    // Each line is remembered as a step of its own, so that Step Back
    // after a failure returns to just before the failing line.
    history_.restore_last(*debugger_.engine);
    for (int line = first; line < end; ++line) {
        if (line > first)
            history_.push(*debugger_.engine, line);
        const command_result result = run_(line, line_text(line));
        if (!result.first)
            return failed(line, result.second, "line " + std::to_string(line + 1) + ": ");
    }
    return end_check();
}

debug_outcome script_debug_session::end_check()
{
    debug_outcome outcome;
    if (current_line_ < lines_.line_count())
        return outcome;
    outcome.open_conditional = !debugger_.engine->exec_flags.empty();
    outcome.ended = true;
    end_debugging();
    return outcome;
}

debug_outcome script_debug_session::failed(int line, std::string error, std::string_view place)
{
    end_debugging();
    failed_line_ = line;
    debug_outcome outcome;
    outcome.ok = false;
    outcome.message = std::string(place) + error;
    outcome.error = std::move(error);
    outcome.failed_line = line;
    outcome.ended = true;
    return outcome;
}

void script_debug_session::end_debugging()
{
    debugging_ = false;
    current_line_ = 0;
}

void script_debug_session::step_back()
{
    current_line_ = history_.pop(*debugger_.engine);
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
    if (!debugging_)
        current_line_ = 0;
}
