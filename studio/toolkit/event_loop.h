#pragma once

#include <functional>

// The one event loop of the program.

// Runs until post_quit_message; returns its code.
int run_event_loop();
// Runs `task` on the loop once the current notification has returned.
void post_task(std::function<void()> task);
// Handles the events already waiting, for code that waits on the loop
// without running it (tests, benchmarks).
void process_pending_events();
