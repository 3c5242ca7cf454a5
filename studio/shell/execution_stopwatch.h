#pragma once

#include <chrono>

class view_host;

// Times one run and shows "Last Execution: N usecs" in the status bar when
// it ends.
class execution_stopwatch {
public:
    // Starts timing; `host` must outlive the stopwatch.
    explicit execution_stopwatch(view_host& host);
    // Stops timing and shows the elapsed microseconds.
    void stop();

private:
    view_host& host_;
    std::chrono::steady_clock::time_point start_;
};
