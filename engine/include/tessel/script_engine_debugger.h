#pragma once

#include <tessel/instruction_stream.h>
#include <tessel/script_compiler.h>
#include <tessel/source_position.h>
#include <tessel/symbol_table.h>
#include <tessel/tessel_api.h>

#include <cstdint>
#include <string>
#include <vector>

class script_engine;

// How the studio drives a script engine: a debugger is attached to one
// engine, compiles or runs text on it, and is reset before each new run. It
// also carries a compiler's working data (symbols, statement map, generated
// elements) so that the debugger views can show them for any debugger.
//
// The order of the virtual functions is part of the interface between the
// engine library and the studio, which derives its own debugger from this
// class; derived classes add new ones after reset().
class TESSEL_API script_engine_debugger : public script_compiler {
public:
    script_engine_debugger();
    // Copies every member; the copy is attached to the same engine, and its
    // `code` refers to its own `statements`.
    script_engine_debugger(const script_engine_debugger& other);
    script_engine_debugger& operator=(const script_engine_debugger&) = delete;
    ~script_engine_debugger() override;

    // Remembers `e`, which must outlive the debugger or be replaced by
    // another attach before it dies. The engine's stacks are left as they are.
    virtual void attach(script_engine& e);
    virtual command_result step_over() = 0;
    // Runs `text` on the attached engine.
    virtual command_result run(const std::string& text) = 0;
    virtual command_result activate() = 0;
    virtual command_result reserved_command() = 0;
    virtual void deactivate() = 0;
    // Empties symbols, statements and code, and the attached engine's three
    // stacks (its flags stay).
    virtual void reset();

    std::int32_t active = 1;
    symbol_table symbols;
    std::vector<stmt> statements;
    instruction_stream code;
    script_engine* engine = nullptr;  // not owned
};
