#pragma once

#include "debugger/breakpoints.h"

#include <tessel/script_engine.h>

#include <memory>
#include <string>
#include <vector>

// What a debuggable document shares with its view, code window, stack window
// and adapters: the engine whose stacks persist between steps and the
// breakpoint set. The session that runs the lines belongs to the view.
class debugger_document {
public:
    virtual ~debugger_document() = default;

    // What reading the document's files found amiss, one message each; the
    // document's own file is `name`.
    virtual std::vector<std::string> reading_warnings(const std::string& /*name*/) const { return {}; }

    std::shared_ptr<script_engine> engine;
    std::shared_ptr<breakpoints> breakpoint_set;
};

// A new engine from the engine library; it is released there too, through
// its virtual destructor.
std::shared_ptr<script_engine> new_script_engine();
