#pragma once

#include "base/outcome.h"

#include <tessel/script.h>
#include <tessel/script_engine.h>
#include <tessel/signature_checker.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Running script on a script_engine the way the studio's debugger steps a
// document: each fragment is evaluated on the engine's own three stacks with
// the engine's flags and a checker that rejects every signature, so the
// stacks and any open OP_IF carry over to the next fragment.

// The result of a fragment or of a whole document: the outcome, and the
// interpreter's code for a failure.
struct script_run_result : outcome {
    // The code `error` holds when script text did not compile.
    static constexpr int text_error = -1;

    int error = 0;  // a ScriptError_t, or text_error
};

// Runs compiled script bytes on the engine.
script_run_result run_script(script_engine& engine, const CScript& script);

// The same with `checker` answering for signatures and lock times (the
// checker of a transaction), where run_script's fails them all.
script_run_result run_script_checked(script_engine& engine, const CScript& script,
                                     const BaseSignatureChecker& checker);

// How a fragment's compiled bytes are run: run_script, or a caller's finer
// stepping on the same engine.
using fragment_runner = std::function<script_run_result(script_engine&, const CScript&)>;

// Compiles `text` with compile_script_text and runs it.
script_run_result run_script_text(script_engine& engine, std::string_view text,
                                  const fragment_runner& run = run_script);

// Whether the operations that run next on `engine` execute: no conditional
// it has open is in a branch that is not taken.
bool executing(const script_engine& engine);

// After the last fragment: an OP_IF that is still open fails the document,
// even though every fragment succeeded.
script_run_result check_conditionals_closed(const script_engine& engine);

struct document_run_result : script_run_result {
    // The failing line; none on success and when only the end check failed.
    std::optional<std::size_t> line;
};

// Called after each line that ran, the failing one included, with the line's
// index and its result.
using line_observer = std::function<void(std::size_t line, const script_run_result&)>;

// Runs `lines` in order, stops at the first failing line, and finally
// checks for open conditionals. With an observer or a runner of the
// caller's, each line runs alone through it (run_script when only
// `observe` is given); with neither, lines run many at a time, with the
// same outcome.
document_run_result run_script_lines(script_engine& engine, const std::vector<std::string>& lines,
                                     const line_observer& observe = {}, const fragment_runner& run = {});
