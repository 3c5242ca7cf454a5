#pragma once

#include "workbench/script_runner.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Stepping by opcode: each operation of a fragment runs as a fragment of
// its own on the same engine, which keeps its stacks and open conditionals
// in between, so the run ends as a run of the whole fragment would.

// One operation of a script: where it begins in the fragment, how many bytes
// it takes, its opcode's name ("OP_ADD", "OP_0", "L20" for a push of 20
// bytes) and how it reads with its data ("L2 0x6869").
struct script_op {
    std::size_t offset;
    std::size_t size;
    std::string name;
    std::string text;
};

// The operations of `script` in order. A push cut short is one last
// operation holding the rest, which the interpreter then reports.
std::vector<script_op> split_ops(const CScript& script);

// Where an opcode-stepped run failed.
struct failed_op {
    std::string name;
    std::size_t offset;
    std::size_t step;  // counted from 1 across the whole run
};

// A fragment_runner that steps by opcode, counting steps across every
// fragment it runs.
class op_stepper {
public:
    // Called after each operation ran, the failing one included.
    using observer = std::function<void(std::size_t step, const script_op&)>;

    // Each operation runs through `run`.
    explicit op_stepper(observer observe, fragment_runner run = run_script)
        : observe_(std::move(observe)), run_(std::move(run)) {}

    script_run_result operator()(script_engine& engine, const CScript& script);

    const std::optional<failed_op>& failed() const { return failed_; }

private:
    observer observe_;
    fragment_runner run_;
    std::size_t step_ = 0;
    std::optional<failed_op> failed_;
};
