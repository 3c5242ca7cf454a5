/*
 * Shows the time since construction in the status bar, measured on the steady clock so that
 * changes to the system time do not distort it.
 */
#include "shell/execution_stopwatch.h"

#include "shell/view_host.h"

#include <string>

execution_stopwatch::execution_stopwatch(view_host& host) : host_(host), start_(std::chrono::steady_clock::now()) {}

void execution_stopwatch::stop()
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
    host_.set_status_text(L"Last Execution: " + std::to_wstring(elapsed.count()) + L" usecs");
}
