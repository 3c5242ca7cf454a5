#include "debug_target.h"

#include "bitcoin/block_fragment_runner.h"
#include "bitcoin/echo_text.h"
#include "bitcoin/script_file.h"
#include "bitcoin/tessel_compile.h"
#include "debugger/script_debug_session.h"
#include "debugger/tessel_debug_session.h"
#include "input_file.h"

#include <tessel/script_engine.h>
#include <tessel/tessel_compiler.h>

debug_target::debug_target() = default;
debug_target::~debug_target() = default;

namespace {

void mark_lines(const std::set<std::uint64_t>& lines, std::size_t count, breakpoint_set& marks)
{
    for (const std::uint64_t line : lines)
        if (line < count)
            marks.add(static_cast<unsigned>(line));
}

void debug_script(debug_target& target)
{
    auto session = std::make_unique<script_debug_session>(*target.lines, target.marks, *target.engine);
    const auto& spend = target.source.spend;
    if (spend && spend->tied) {
        const auto listing = std::make_shared<spend_listing>(spend_listing{target.source.lines, spend->unlocking_count});
        session->set_fragment_runner([listing, tied = spend->tied](script_engine& engine, const CScript& fragment,
                                                                   int line, std::size_t offset) {
            return run_spend_fragment(engine, *listing, tied->checker(), fragment, static_cast<std::size_t>(line),
                                      offset);
        });
    }
    target.session = std::move(session);
}

void debug_tessel(debug_target& target, const environment_consent& consent)
{
    target.compiler.reset(static_cast<Tessel_compiler*>(create_Tessel_compiler()));
    Tessel_compiler& compiler = *target.compiler;
    compiler.consent = consent;
    target.symbols = &compiler.symbols;
    target.session = std::make_unique<Tessel_debug_session>(*target.lines, target.marks, compiler, *target.engine);
}

}  // namespace

std::optional<spend_verdict> debug_target::verdict(const debug_outcome& ended) const
{
    const auto& spend = source.spend;
    if (!spend)
        return std::nullopt;
    const spend_rules rules{spend->flags.value_or(verify_default_flags), spend->tied ? &spend->tied->checker() : nullptr};
    spend_listing listing{source.lines, spend->unlocking_count};
    return judge_debugged_spend(listing, rules, ended.error, *engine);
}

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
        if (target.source.spend->flags)
            target.engine->flags = *target.source.spend->flags;
    } else {
        const script_file file = parse_script_file(text);
        if (std::string warning = stray_breakpoint_warning(terminal_text(target.source.name), file.stray_line);
            !warning.empty())
            target.source.warnings.push_back(std::move(warning));
        target.source.lines = file.lines;
        mark_lines(file.breakpoints, file.lines.size(), target.marks);
    }
    target.lines = std::make_unique<listed_lines>(target.source.lines);
    target.tessel = path.ends_with(".tsl");
    if (target.tessel)
        debug_tessel(target, consent);
    else
        debug_script(target);
    return true;
}
