/*
 * Keeps copies of an engine's stacks in a deque, newest at the back, so that a debugger can return
 * to earlier steps. push adds a copy and then drops the oldest until both limits hold; pop and
 * restore_last read the back, so they need a non-empty history. bytes_ stays equal to the sum of
 * the sizes recorded in the remembered steps.
 */
#include "debugger/step_history.h"

#include <tessel/script_engine.h>

step_history::step_history(std::size_t max_steps, std::size_t max_bytes)
    : max_steps_(max_steps), max_bytes_(max_bytes)
{
}

std::size_t step_history::size_of(const snapshot& s)
{
    // Elements count with their vector headers: a stack of many empty
    // elements is not free.
    std::size_t bytes = sizeof(snapshot) + s.exec.size() / 8;
    for (const stack* st : {&s.main, &s.alt})
        for (const auto& element : *st)
            bytes += sizeof(element) + element.size();
    return bytes;
}

void step_history::push(const script_engine& engine, step_place place)
{
    snapshot s{engine.main_stack, engine.alt_stack, engine.exec_flags, place, 0};
    s.bytes = size_of(s);
    bytes_ += s.bytes;
    steps_.push_back(std::move(s));
    // The newest step always stays, even when it alone is over the budget.
    while (steps_.size() > 1 && (steps_.size() > max_steps_ || bytes_ > max_bytes_)) {
        bytes_ -= steps_.front().bytes;
        steps_.pop_front();
    }
}

step_place step_history::pop(script_engine& engine)
{
    snapshot& last = steps_.back();
    engine.main_stack = std::move(last.main);
    engine.alt_stack = std::move(last.alt);
    engine.exec_flags = std::move(last.exec);
    const step_place place = last.place;
    // Uses the size recorded by push, since the stacks were moved out above and can no longer be
    // measured.
    bytes_ -= last.bytes;
    steps_.pop_back();
    return place;
}

void step_history::restore_last(script_engine& engine) const
{
    const snapshot& last = steps_.back();
    engine.main_stack = last.main;
    engine.alt_stack = last.alt;
    engine.exec_flags = last.exec;
}

void step_history::clear()
{
    steps_.clear();
    bytes_ = 0;
}
