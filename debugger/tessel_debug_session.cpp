/*
 * Runs a compiled program on the engine in fragments of elements, with position_ as the index of
 * the element that runs next. start fills program_; while elements remain, the stepping commands
 * push the stacks and position_ to the history, advance through run_to and finish in end_check,
 * which ends debugging once position_ reaches the program's size. A failing fragment ends
 * debugging too, with failed_line_ set. The history outlives both endings, so step_back can resume
 * a finished or failed run.
 */
#include "debugger/tessel_debug_session.h"

#include "debugger/breakpoints.h"
#include "workbench/script_runner.h"
#include "workbench/tessel_compile.h"

#include <tessel/script_engine.h>
#include <tessel/script_engine_debugger.h>
#include <tessel/tessel_compiler.h>

#include <string>
#include <vector>

Tessel_debug_session::Tessel_debug_session(const script_lines& source, const breakpoints& marks,
                                           Tessel_compiler& compiler, script_engine& engine)
    : source_(source), marks_(marks), compiler_(compiler), engine_(engine)
{
}

std::optional<int> Tessel_debug_session::current_line() const
{
    if (!debugging_ || position_ >= program_.size())
        return std::nullopt;
    return program_.line(position_);
}

outcome Tessel_debug_session::start()
{
    stop();
    // Compiling resets the compiler, which empties the attached engine's
    // stacks: each run starts afresh.
    compiler_.attach(engine_);
    compiled_program compiled = compile_program(compiler_, tessel_source(all_lines(source_)));
    if (!compiled.result.ok)
        return compiled.result;
    program_ = std::move(compiled.program);
    position_ = 0;
    debugging_ = !program_.empty();
    if (!debugging_)
        return outcome::success("The program generates no script to run.");
    return compiled.result;
}

bool Tessel_debug_session::skipping() const
{
    return debugging_ && in_untaken_branch(engine_);
}

bool Tessel_debug_session::run_to(std::size_t last, debug_outcome& outcome)
{
    const script_run_result result = run_script(engine_, program_.script(position_, last));
    if (!result.ok) {
        // position_ has not moved yet, so this is the line of the fragment's first element.
        failed_line_ = program_.line(position_);
        end_debugging();
        outcome = run_failed(*failed_line_, result.message);
        return false;
    }
    position_ = last;
    return true;
}

bool Tessel_debug_session::skip_untaken(debug_outcome& outcome)
{
    // Tested again after each statement, because the fragment just run may hold the OP_ELSE or
    // OP_ENDIF that ends the untaken branch.
    while (position_ < program_.size() && in_untaken_branch(engine_))
        if (!run_to(program_.statement_end(position_), outcome))
            return false;
    return true;
}

debug_outcome Tessel_debug_session::step()
{
    failed_line_.reset();
    if (position_ >= program_.size())
        return end_check();
    // The line field carries an element index here, not a source line; step_back casts it back to
    // position_.
    history_.push(engine_, {static_cast<int>(position_), 0});
    debug_outcome outcome;
    if (!run_to(program_.statement_end(position_), outcome) || !skip_untaken(outcome))
        return outcome;
    return end_check();
}

debug_outcome Tessel_debug_session::step_element()
{
    failed_line_.reset();
    if (position_ >= program_.size())
        return end_check();
    history_.push(engine_, {static_cast<int>(position_), 0});
    debug_outcome outcome;
    if (!run_to(position_ + 1, outcome))
        return outcome;
    // end_check goes first: at the end of the program it clears debugging_, which makes
    // next_element return an empty string.
    outcome = end_check();
    outcome.information = next_element();
    return outcome;
}

std::string Tessel_debug_session::next_element() const
{
    if (!debugging_ || position_ >= program_.size())
        return {};
    // position_ indexes the compiler's own elements here, so the compiler must still hold the
    // compilation that program_ was copied from. Lines are stored from 0 and shown from 1.
    return "line " + std::to_string(program_.line(position_) + 1) + ": " +
           compiler_.code.elements[position_].listing_text();
}

debug_outcome Tessel_debug_session::fast_execute()
{
    if (!debugging_) {
        const outcome started = start();
        if (!started.ok) {
            debug_outcome refused;
            refused.ok = false;
            refused.not_started = true;
            refused.message = started.message;
            return refused;
        }
        // start also succeeds when the program has no elements, and then there is nothing to
        // continue.
        if (!debugging_)
            return {};
    }
    return continue_run(run_until::next_breakpoint);
}

debug_outcome Tessel_debug_session::continue_run(run_until until)
{
    failed_line_.reset();
    if (position_ >= program_.size())
        return end_check();
    // One entry covers the whole run, so a single step_back returns to where it began.
    history_.push(engine_, {static_cast<int>(position_), 0});
    debug_outcome outcome;
    // Breakpoints and interrupted() are tested only between statements, once untaken ones have
    // been passed. With run_until::end breakpoints are ignored, but an interruption still stops
    // the run.
    do {
        if (!run_to(program_.statement_end(position_), outcome) || !skip_untaken(outcome))
            return outcome;
    } while (position_ < program_.size() &&
             (until == run_until::end || !marks_.contains(static_cast<unsigned>(program_.line(position_)))) &&
             !interrupted());
    return end_check();
}

debug_outcome Tessel_debug_session::end_check()
{
    if (position_ < program_.size())
        return {};
    end_debugging();
    return run_ended(engine_);
}

void Tessel_debug_session::end_debugging()
{
    debugging_ = false;
}

void Tessel_debug_session::step_back()
{
    position_ = static_cast<std::size_t>(history_.pop(engine_).line);
    debugging_ = true;
    failed_line_.reset();
}

void Tessel_debug_session::stop()
{
    end_debugging();
    position_ = 0;
    failed_line_.reset();
    history_.clear();
}

void Tessel_debug_session::forget_history()
{
    history_.clear();
    failed_line_.reset();
}
