#pragma once

#include <chrono>

class debug_session;
class view_host;

// Keeps the window alive through a long run on the user-interface thread.
// While it lives it is the session's interruption: once the run has taken
// longer than `quiet`, at most every `interval` between two lines, the
// status bar says where the run is and the host is asked whether the user
// stopped it (Escape, as Ctrl+C stops tessel debug); the run then stops
// there as at a breakpoint.
class long_run_watch {
public:
    static constexpr std::chrono::milliseconds quiet{100};
    static constexpr std::chrono::milliseconds interval{50};

    // `host` and `session` must outlive the watch.
    long_run_watch(view_host& host, debug_session& session);
    ~long_run_watch();
    long_run_watch(const long_run_watch&) = delete;
    long_run_watch& operator=(const long_run_watch&) = delete;

    // The user stopped the run.
    bool stopped() const { return stopped_; }

private:
    bool stop_requested();

    view_host& host_;
    debug_session& session_;
    std::chrono::steady_clock::time_point next_;
    bool stopped_ = false;
};
