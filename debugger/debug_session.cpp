#include "debugger/debug_session.h"

#include <tessel/script_engine.h>

#include <algorithm>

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
    outcome.message = std::string(place) + error;
    outcome.error = std::move(error);
    outcome.failed_line = line;
    outcome.ended = true;
    return outcome;
}

bool in_untaken_branch(const script_engine& engine)
{
    return std::find(engine.exec_flags.begin(), engine.exec_flags.end(), false) != engine.exec_flags.end();
}
