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
// For a long computation on the user-interface thread: repaints what waits
// to be repainted and takes the user's input, which is dropped (a click, a
// key, a menu, closing a window could change what the computation works
// on) except Escape, which is reported: true when it was pressed.
bool process_events_while_busy();
