/*
 * Turns the session's frequent interruption polls into occasional host checkpoints: a poll before
 * `next_` costs one clock read, and once a checkpoint reports a stop the answer stays true.
 */
#include "documents/debugger/long_run_watch.h"

#include "debugger/debug_session.h"
#include "shell/view_host.h"

#include <string>

long_run_watch::long_run_watch(view_host& host, debug_session& session)
    : host_(host), session_(session), next_(host.now() + quiet)
{
    session_.set_interruption([this] { return stop_requested(); });
}

long_run_watch::~long_run_watch()
{
    session_.set_interruption(nullptr);
}

bool long_run_watch::stop_requested()
{
    const auto now = host_.now();
    if (stopped_ || now < next_)
        return stopped_;
    // Counted from before the checkpoint, so its own duration uses up the interval.
    next_ = now + interval;
    const std::wstring line = std::to_wstring(session_.current_line().value_or(0) + 1);
    stopped_ = host_.run_checkpoint(L"Running: line " + line + L"... (Escape stops the run)");
    return stopped_;
}
