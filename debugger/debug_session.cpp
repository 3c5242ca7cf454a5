/*
 * Builds the outcomes of runs that ended or failed, and tells whether the engine stands in a
 * skipped branch.
 */
#include "debugger/debug_session.h"

#include "workbench/script_runner.h"

#include <tessel/script_engine.h>

debug_outcome run_ended(const script_engine& engine)
{
    debug_outcome outcome;
    outcome.open_conditional = !engine.exec_flags.empty();
    outcome.ended = true;
    return outcome;
}

debug_outcome run_failed(int line, std::string error, std::string_view place)
{
    debug_outcome outcome;
    outcome.ok = false;
    // The message copies error before the next line moves it away.
    outcome.message = std::string(place) + error;
    outcome.error = std::move(error);
    outcome.failed_line = line;
    outcome.ended = true;
    return outcome;
}

// failed_line stays empty, because the failure belongs to no single line.
debug_outcome run_failed_at_end(std::string error)
{
    debug_outcome outcome;
    outcome.ok = false;
    outcome.message = error;
    outcome.error = std::move(error);
    outcome.ended = true;
    return outcome;
}

bool in_untaken_branch(const script_engine& engine)
{
    return !executing(engine);
}
