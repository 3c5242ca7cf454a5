#pragma once

#include "debugger/breakpoints.h"
#include "debugger/debug_session.h"
#include "debugger/script_lines.h"
#include "script_session.h"

#include <memory>
#include <optional>
#include <string>

class environment_consent;
class spend_session;
class script_engine;
class Tessel_compiler;
class symbol_table;

// What `tessel debug` debugs, read from a file: the lines and their
// breakpoints, the engine and the session that runs them on it, and what a
// front end names them by. Neither copied nor moved: the session refers to
// the rest.
struct debug_target {
    debug_target();
    debug_target(const debug_target&) = delete;
    debug_target& operator=(const debug_target&) = delete;
    ~debug_target();

    // What the target's lines were read as: a script listing, a spend's two
    // scripts, or a Tessel program stepped by statement.
    script_source source;
    bool tessel = false;
    std::unique_ptr<script_lines> lines;
    breakpoint_set marks;
    std::unique_ptr<script_engine> engine;
    // For Tessel, the compiler that starts each run.
    std::unique_ptr<Tessel_compiler> compiler;
    std::unique_ptr<debug_session> session;
    // The session, when it debugs a spend.
    spend_session* spend = nullptr;
    // For Tessel, the variables of the alternate stack, named after a start.
    const symbol_table* symbols = nullptr;


};

// Reads the document `text` (a .script, a .spend or a .tsl by the name
// `path`; script text for standard input) into a target ready to start.
// False with a message when a spend's files or transaction cannot be read.
// `consent` says which environment variables a Tessel program may read.
bool load_debug_target(const std::string& path, const std::string& text, const environment_consent& consent,
                       debug_target& target, std::string& error);
