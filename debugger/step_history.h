#pragma once

#include <cstddef>
#include <deque>
#include <vector>

class script_engine;

// Where a debugger stood: a line (or whatever position it steps by), and
// the operation within it that runs next, 0 at its start.
struct step_place {
    int line = 0;
    int op = 0;
};

// What Step Back returns to: the engine's three stacks before a step or a
// batch, and where the debugger stood. Bounded by a number of steps and a memory budget, the
// oldest steps going first, so a long session cannot grow without end.
class step_history {
public:
    static constexpr std::size_t default_max_steps = 1000;
    static constexpr std::size_t default_max_bytes = std::size_t{64} << 20;

    explicit step_history(std::size_t max_steps = default_max_steps, std::size_t max_bytes = default_max_bytes);

    // Remembers the engine's stacks and `place`, before a step runs.
    void push(const script_engine& engine, step_place place);
    // Puts the last remembered stacks back into `engine` and returns their
    // place. REQUIRES: !empty().
    step_place pop(script_engine& engine);
    // The stacks of the last push, put back without forgetting them (a
    // failed batch is replayed line by line from there). REQUIRES: !empty().
    void restore_last(script_engine& engine) const;

    bool empty() const { return steps_.empty(); }
    std::size_t size() const { return steps_.size(); }
    std::size_t bytes() const { return bytes_; }
    void clear();

private:
    using stack = std::vector<std::vector<unsigned char>>;
    struct snapshot {
        stack main;
        stack alt;
        std::vector<bool> exec;
        step_place place;
        std::size_t bytes;
    };

    static std::size_t size_of(const snapshot& s);

    std::size_t max_steps_;
    std::size_t max_bytes_;
    std::deque<snapshot> steps_;
    std::size_t bytes_ = 0;
};
