/*
 * Evaluates script text on the attached engine through run_script_text and passes on its verdict
 * and message. Compiling, stepping and the reserved command are refused with a message, while
 * activate and deactivate just set the active flag.
 */
#include "debugger/xscript_engine_debugger.h"

#include "workbench/script_runner.h"

command_result xscript_engine_debugger::compile(std::istream&, std::ostream&)
{
    return {false, "Not supported"};
}

command_result xscript_engine_debugger::step_over()
{
    return {false, "Not implemented"};
}

command_result xscript_engine_debugger::run(const std::string& text)
{
    if (engine == nullptr)
        return {false, "No script engine attached."};
    script_run_result result = run_script_text(*engine, text);
    return {result.ok, std::move(result.message)};
}

command_result xscript_engine_debugger::activate()
{
    active = 1;
    return {true, {}};
}

command_result xscript_engine_debugger::reserved_command()
{
    return {false, "Not implemented"};
}

void xscript_engine_debugger::deactivate()
{
    active = 0;
}
