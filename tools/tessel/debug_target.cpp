/*
 * Builds everything a debugging front end needs from a document's text. The ending of the path
 * picks the reader: a spend has its own, while scripts and Tessel programs share one. The lines
 * and breakpoints are filled in first, and the session is made last, because it is constructed
 * from references to the lines, the marks and the engine, and for Tessel the compiler too.
 */
#include "debug_target.h"

#include "debugger/script_debug_session.h"
#include "debugger/spend_session.h"
#include "debugger/tessel_debug_session.h"
#include "input_file.h"
#include "workbench/echo_text.h"
#include "workbench/script_file.h"
#include "workbench/tessel_compile.h"

#include <tessel/script_engine.h>
#include <tessel/tessel_compiler.h>

// Both are defined here rather than in the header because the unique_ptr members can only destroy
// complete types, and the header merely declares the engine and the compiler.
debug_target::debug_target() = default;
debug_target::~debug_target() = default;

namespace {

void mark_lines(const std::set<std::uint64_t>& lines, std::size_t count, breakpoint_set& marks)
{
    // Lines count from 0, so with a count of 5 the marks 0 to 4 are kept and 5 is dropped. The
    // comparison comes before the cast, so a large number can't be narrowed into a valid line.
    for (const std::uint64_t line : lines)
        if (line < count)
            marks.add(static_cast<unsigned>(line));
}

void debug_script(debug_target& target)
{
    const auto& spend = target.source.spend;
    if (!spend) {
        target.lines = std::make_unique<listed_lines>(target.source.lines);
        target.session = std::make_unique<script_debug_session>(*target.lines, target.marks, *target.engine);
        return;
    }
    auto lines = std::make_unique<listed_spend_lines>(spend_listing{target.source.lines, spend->unlocking_count});
    auto session = std::make_unique<spend_session>(*lines, target.marks, *target.engine);
    session->set_flags(spend->flags.value_or(verify_default_flags));
    if (spend->tie)
        session->set_tie_source([&tie = *spend->tie](std::optional<spend_tie>& given, std::string&) {
            given = tie;
            return true;
        });
    // Taken while the concrete type is still known. Moving a unique_ptr leaves its object where it
    // is, so this pointer and the session's reference to the lines stay valid below.
    target.spend = session.get();
    target.lines = std::move(lines);
    target.session = std::move(session);
}

void debug_tessel(debug_target& target, const environment_consent& consent)
{
    target.compiler.reset(static_cast<Tessel_compiler*>(create_Tessel_compiler()));
    Tessel_compiler& compiler = *target.compiler;
    compiler.consent = consent;
    // Points into the compiler, which the target owns, so it is valid as long as that compiler is.
    target.symbols = &compiler.symbols;
    target.lines = std::make_unique<listed_lines>(target.source.lines);
    target.session = std::make_unique<Tessel_debug_session>(*target.lines, target.marks, compiler, *target.engine);
}

}  // namespace

bool load_debug_target(const std::string& path, const std::string& text, const environment_consent& consent,
                       debug_target& target, std::string& error)
{
    target.source.name = input_name(path);
    target.engine.reset(create_script_engine());
    if (path.ends_with(".spend")) {
        if (!read_spend_source(path, text, target.source, error))
            return false;
        for (const unsigned line : target.source.breakpoints)
            target.marks.add(line);
    } else {
        const script_file file = parse_script_file(text);
        if (std::string warning = stray_breakpoint_warning(terminal_text(target.source.name), file.stray_line);
            !warning.empty())
            target.source.warnings.push_back(std::move(warning));
        target.source.lines = file.lines;
        mark_lines(file.breakpoints, file.lines.size(), target.marks);
    }
    target.tessel = path.ends_with(".tsl");
    if (target.tessel)
        debug_tessel(target, consent);
    else
        debug_script(target);
    return true;
}
