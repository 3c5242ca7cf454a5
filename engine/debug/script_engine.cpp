/*
 * Runs scripts through EvalScript on stacks kept in the object, so each execute continues from
 * what earlier ones left until reset empties them.
 */
#include <tessel/script_engine.h>

#include <tessel/interpreter.h>

script_engine::script_engine() : flags(engine_default_flags) {}

script_engine::~script_engine() = default;

std::pair<bool, std::string> script_engine::execute(const CScript& script)
{
    ScriptError_t error = err_ok;
    if (EvalScript(main_stack, alt_stack, exec_flags, script, flags, BaseSignatureChecker(), &error) &&
        error == err_ok)
        return {true, std::string()};
    return {false, "Script evaluation failed."};
}

// Leaves flags as they are.
void script_engine::reset()
{
    main_stack.clear();
    alt_stack.clear();
    exec_flags.clear();
}

// The caller owns the returned object and must delete it.
script_engine* create_script_engine()
{
    return new script_engine();
}
