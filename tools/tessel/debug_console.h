#pragma once

#include "debugger/debug_session.h"

#include <ostream>
#include <string>
#include <string_view>

struct debug_target;

// The commands of `tessel debug` and what they print: where the run stands
// (the current line among its neighbours), the stacks after each step, and
// how a run ended. Lines are numbered from 1, as editors number them.
class debug_console {
public:
    // `target` must outlive the console.
    debug_console(debug_target& target, std::ostream& out);

    // Starts a run at the first line and shows it; false, with the reason
    // printed, when it cannot start (a Tessel program that does not
    // compile).
    bool begin();
    // Carries out one command line; an empty line repeats the last command.
    // False for quit.
    bool execute(std::string_view line);

    // Asks a running `continue` or `run` to stop at the next line; safe to
    // call from a signal handler.
    static void interrupt();

    // The exit status of the last run that ended, as `tessel run` gives it
    // (0 when none has).
    int exit_status() const { return status_; }

private:
    void help();
    void list(int first, int last);
    void show_place();
    void show_stacks();
    void show_main();
    void show_alt();
    // Prints what a step or a run ended with, then where it stands.
    void finish(const debug_outcome& outcome);
    // Runs `command` only while debugging, else says why not.
    template <class Command>
    void while_debugging(Command command);
    void run_on(run_until until);
    void set_breakpoint(std::string_view argument, bool add);
    std::string line_label(int line) const;

    debug_target& target_;
    std::ostream& out_;
    std::string last_;
    int status_ = 0;
};
