/*
 * Ties a compiler's symbols, statements and generated code to an optional engine, and clears them
 * together on reset.
 */
#include <tessel/script_engine_debugger.h>

#include <tessel/script_engine.h>

script_engine_debugger::script_engine_debugger() : code(statements) {}

script_engine_debugger::script_engine_debugger(const script_engine_debugger& other)
    : script_compiler(other),
      active(other.active),
      symbols(other.symbols),
      statements(other.statements),
      code(statements),
      engine(other.engine)
{
    // The copy's code is bound to its own statements, so only the elements are taken from the
    // other object.
    code.elements = other.code.elements;
}

script_engine_debugger::~script_engine_debugger() = default;

void script_engine_debugger::attach(script_engine& e)
{
    // Only the address is kept, so the engine must outlive its use here.
    engine = &e;
}

void script_engine_debugger::reset()
{
    symbols.clear();
    statements.clear();
    code.elements.clear();
    if (engine)
        engine->reset();
}
