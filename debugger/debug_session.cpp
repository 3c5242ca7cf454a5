#include "debugger/debug_session.h"

#include <tessel/script_engine.h>

debug_outcome run_ended(const script_engine& engine)
{
    debug_outcome outcome;
    outcome.open_conditional = !engine.exec_flags.empty();
    outcome.ended = true;
    return outcome;
}
