#pragma once

#include <tessel/script_engine_debugger.h>

// The studio's debugger for script text: run() compiles a fragment in the
// script text notation and evaluates it on the attached engine's stacks,
// with the same runner as `tessel run`, so the two never disagree.
class xscript_engine_debugger : public script_engine_debugger {
public:
    command_result compile(std::istream& source, std::ostream& listing) override;
    command_result step_over() override;
    // (false, "No script engine attached."), the text's parse error, the
    // interpreter's message, or (true, "").
    command_result run(const std::string& text) override;
    command_result activate() override;
    command_result reserved_command() override;
    void deactivate() override;
};
