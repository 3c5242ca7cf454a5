#include "script_session.h"

#include "bitcoin/hex.h"
#include "bitcoin/script_error_text.h"
#include "bitcoin/stack_text.h"

#include <univalue.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

const std::vector<std::string_view> session_switches = {"--json", "--trace"};
const std::vector<std::string_view> session_valued = {"--flags", "--repeat"};

std::optional<session_options> read_session_options(const parsed_options& parsed,
                                                    std::string_view command, std::ostream& err)
{
    session_options options;
    options.json = parsed.has("--json");
    options.trace = parsed.has("--trace");
    if (const auto it = parsed.options.find("--flags"); it != parsed.options.end()) {
        options.flags = parse_hex_flags(it->second);
        if (!options.flags) {
            err << "tessel " << command << ": --flags takes up to eight hex digits, not '"
                << it->second << "'\n";
            return std::nullopt;
        }
    }
    if (const auto it = parsed.options.find("--repeat"); it != parsed.options.end()) {
        options.repeat = parse_count(it->second);
        if (!options.repeat) {
            err << "tessel " << command << ": --repeat takes a count from 1 to 1000000000, not '"
                << it->second << "'\n";
            return std::nullopt;
        }
    }
    // A trace is one run's story in text: neither timed nor inside JSON.
    if (options.trace && (options.json || options.repeat)) {
        err << "tessel " << command << ": --trace cannot be combined with --json or --repeat\n";
        return std::nullopt;
    }
    return options;
}

namespace {

using engine_ptr = std::unique_ptr<script_engine>;  // deleted through its virtual destructor

engine_ptr fresh_engine(const session_options& options)
{
    engine_ptr engine(create_script_engine());
    if (options.flags)
        engine->flags = *options.flags;
    return engine;
}

document_run_result run_source(const script_source& source, script_engine& engine,
                               const line_observer& observe)
{
    if (!source.bytes)
        return run_script_lines(engine, source.lines, observe);
    document_run_result result;
    static_cast<script_run_result&>(result) = run_script(engine, *source.bytes);
    if (observe)
        observe(0, result);
    if (!result.ok)
        result.line = 0;
    else
        static_cast<script_run_result&>(result) = check_conditionals_closed(engine);
    return result;
}

void print_stack(std::ostream& out, std::string_view label,
                 const std::vector<std::vector<unsigned char>>& stack)
{
    out << label << ':';
    for (const auto& element : stack)
        out << ' ' << stack_element_text(element);
    out << '\n';
}

UniValue stack_json(const std::vector<std::vector<unsigned char>>& stack)
{
    UniValue array(UniValue::VARR);
    for (const auto& element : stack)
        array.push_back(encode_hex(element));
    return array;
}

std::string three_decimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

void print_json(std::ostream& out, const document_run_result& result, const script_engine& engine,
                std::optional<double> usecs)
{
    UniValue o(UniValue::VOBJ);
    o.pushKV("ok", result.ok);
    o.pushKV("error", result.error);
    o.pushKV("message", result.ok ? std::string(script_error_text(err_ok)) : result.message);
    o.pushKV("line", result.line ? UniValue(std::uint64_t{*result.line}) : UniValue());
    o.pushKV("stack", stack_json(engine.main_stack));
    o.pushKV("altstack", stack_json(engine.alt_stack));
    UniValue exec(UniValue::VARR);
    for (const bool flag : engine.exec_flags)
        exec.push_back(flag);
    o.pushKV("exec", exec);
    if (usecs)
        o.pushKV("usecs", UniValue(UniValue::VNUM, three_decimals(*usecs)));
    out << o.write() << '\n';
}

void print_text(std::ostream& out, const script_engine& engine, std::optional<double> usecs,
                unsigned runs)
{
    print_stack(out, "stack", engine.main_stack);
    print_stack(out, "altstack", engine.alt_stack);
    if (usecs)
        out << "Median execution: " << three_decimals(*usecs) << " usecs over " << runs
            << (runs == 1 ? " run\n" : " runs\n");
}

}  // namespace

int run_session(const script_source& source, const session_options& options,
                const command_context& context)
{
    engine_ptr engine;
    line_observer trace;
    if (options.trace) {
        trace = [&](std::size_t line, const script_run_result&) {
            context.out << line + 1 << ": " << source.lines[line] << '\n';
            print_stack(context.out, "  stack", engine->main_stack);
            print_stack(context.out, "  altstack", engine->alt_stack);
        };
    }

    document_run_result result;
    const unsigned runs = options.repeat.value_or(1);
    std::vector<double> usecs;
    usecs.reserve(runs);
    for (unsigned i = 0; i < runs; ++i) {
        engine = fresh_engine(options);
        const auto start = std::chrono::steady_clock::now();
        result = run_source(source, *engine, trace);
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        usecs.push_back(elapsed.count());
    }
    std::optional<double> median_usecs;
    if (options.repeat) {
        std::nth_element(usecs.begin(), usecs.begin() + runs / 2, usecs.end());
        median_usecs = usecs[runs / 2];
    }

    if (options.json) {
        print_json(context.out, result, *engine, median_usecs);
    } else {
        if (!result.ok) {
            context.err << source.name;
            if (result.line)
                context.err << ':' << *result.line + 1;
            else
                context.err << ": at end";
            context.err << ": " << result.message << '\n';
        }
        print_text(context.out, *engine, median_usecs, runs);
    }
    return result.ok ? exit_ok : exit_failed;
}
