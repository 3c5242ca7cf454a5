/*
 * Runs script text or compiled script on an engine whose stacks and open conditionals persist
 * between calls. run_script_lines has run_script_text compile each line and pass it to the
 * caller's `run`, stopping at the first failure. Since the state stays in the engine, a line
 * continues where the one before it left off.
 */
#include "bitcoin/script_runner.h"

#include "bitcoin/script_error_text.h"
#include "bitcoin/script_text.h"

#include <tessel/interpreter.h>

namespace {

script_run_result failure(int error, std::string message)
{
    return {false, error, std::move(message)};
}

}  // namespace

script_run_result run_script(script_engine& engine, const CScript& script)
{
    return run_script_checked(engine, script, BaseSignatureChecker());
}

script_run_result run_script_checked(script_engine& engine, const CScript& script,
                                     const BaseSignatureChecker& checker)
{
    ScriptError_t error = err_ok;
    EvalScript(engine.main_stack, engine.alt_stack, engine.exec_flags, script, engine.flags, checker, &error);
    if (error != err_ok)
        return failure(error, script_error_text(error));
    return {};
}

script_run_result run_script_text(script_engine& engine, std::string_view text, const fragment_runner& run)
{
    compiled_script_text compiled = compile_script_text(text);
    if (!compiled.ok)
        return failure(script_run_result::text_error, std::move(compiled.message));
    return run(engine, compiled.script);
}

script_run_result check_conditionals_closed(const script_engine& engine)
{
    if (!engine.exec_flags.empty())
        return failure(err_bad_if_structure, script_error_text(err_bad_if_structure));
    return {};
}

document_run_result run_script_lines(script_engine& engine, const std::vector<std::string>& lines,
                                     const line_observer& observe, const fragment_runner& run)
{
    document_run_result result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the base part is assigned, so result.line keeps its default until a line fails.
        static_cast<script_run_result&>(result) = run_script_text(engine, lines[i], run);
        if (observe)
            observe(i, result);
        if (!result.ok) {
            result.line = i;
            return result;
        }
    }
    // Judged once after the last line, since an OP_IF may be closed lines later. A failure here
    // belongs to no single line, so result.line is left alone and `observe` is not called.
    static_cast<script_run_result&>(result) = check_conditionals_closed(engine);
    return result;
}
