#include "workbench/script_runner.h"

#include "bitcoin/script_error_text.h"
#include "workbench/script_text.h"

#include <tessel/interpreter.h>

#include <algorithm>
#include <optional>

namespace {

script_run_result failure(int error, std::string message)
{
    script_run_result failed;
    failed.ok = false;
    failed.message = std::move(message);
    failed.error = error;
    return failed;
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

bool executing(const script_engine& engine)
{
    return std::find(engine.exec_flags.begin(), engine.exec_flags.end(), false) == engine.exec_flags.end();
}

script_run_result check_conditionals_closed(const script_engine& engine)
{
    if (!engine.exec_flags.empty())
        return failure(err_bad_if_structure, script_error_text(err_bad_if_structure));
    return {};
}

namespace {

// Runs lines [first, end) one at a time through `run`; the failing line's
// result, or nothing when every line ran.
std::optional<document_run_result> run_each_line(script_engine& engine, const std::vector<std::string>& lines,
                                                 std::size_t first, std::size_t end, const line_observer& observe,
                                                 const fragment_runner& run)
{
    for (std::size_t i = first; i < end; ++i) {
        document_run_result result;
        static_cast<script_run_result&>(result) = run_script_text(engine, lines[i], run);
        if (observe)
            observe(i, result);
        if (!result.ok) {
            result.line = i;
            return result;
        }
    }
    return std::nullopt;
}

// The lines from `first` on whose scripts compile and fit together within
// the script size limit: the end of the run of them.
std::size_t lines_that_fit(const std::vector<std::string>& lines, std::size_t first, CScript& together)
{
    std::size_t end = first;
    for (; end < lines.size(); ++end) {
        const compiled_script_text compiled = compile_script_text(lines[end]);
        if (!compiled.ok || together.size() + compiled.script.size() > max_script_size)
            break;
        together.append(compiled.script.begin(), compiled.script.end());
    }
    return end;
}

// Runs whole lines together, as many as fit within the script size limit,
// so that each call of the interpreter does many lines' work: a deep nest of
// conditionals, which every call must count afresh, then costs the same per
// line however deep it goes. With no transaction behind the run, where a
// fragment ends changes nothing, so the stacks are those of a run line by
// line. A fragment that fails runs again one line at a time from the stacks
// before it, which names the failing line; so does a line that does not
// compile or is too big to share a fragment.
std::optional<document_run_result> run_lines_together(script_engine& engine, const std::vector<std::string>& lines)
{
    std::size_t first = 0;
    while (first < lines.size()) {
        CScript together;
        std::size_t end = lines_that_fit(lines, first, together);
        if (end <= first + 1) {
            end = first + 1;
        } else {
            const script_engine before = engine;
            if (run_script(engine, together).ok) {
                first = end;
                continue;
            }
            engine = before;
        }
        if (auto failed = run_each_line(engine, lines, first, end, {}, run_script))
            return failed;
        first = end;
    }
    return std::nullopt;
}

}  // namespace

document_run_result run_script_lines(script_engine& engine, const std::vector<std::string>& lines,
                                     const line_observer& observe, const fragment_runner& run)
{
    std::optional<document_run_result> failed =
        !observe && !run ? run_lines_together(engine, lines)
                         : run_each_line(engine, lines, 0, lines.size(), observe, run ? run : run_script);
    if (failed)
        return std::move(*failed);
    document_run_result result;
    static_cast<script_run_result&>(result) = check_conditionals_closed(engine);
    return result;
}
