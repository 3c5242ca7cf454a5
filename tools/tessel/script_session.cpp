#include "script_session.h"

#include "bitcoin/block_fragment_runner.h"
#include "bitcoin/echo_text.h"
#include "bitcoin/op_stepper.h"
#include "bitcoin/script_error_text.h"
#include "bitcoin/script_file.h"
#include "bitcoin/script_flag_text.h"
#include "bitcoin/script_text.h"
#include "bitcoin/spend_file.h"
#include "bitcoin/stack_text.h"
#include "bitcoin/stored_names.h"
#include "input_file.h"
#include "median_sample.h"

#include <tessel/hex.h>
#include <tessel/script_error.h>

#include <univalue.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

std::optional<session_options> read_session_options(const parsed_options& parsed,
                                                    std::string_view command, std::ostream& err)
{
    session_options options;
    options.json = parsed.has("--json");
    options.trace = parsed.has("--trace");
    options.full = parsed.has("--full");
    options.verify = parsed.has("--verify");
    if (const auto it = parsed.options.find("--flags"); it != parsed.options.end()) {
        options.flags = parse_flags(it->second);
        if (!options.flags) {
            err << bad_flags_message(command, it->second);
            return std::nullopt;
        }
    }
    if (const auto it = parsed.options.find("--repeat"); it != parsed.options.end()) {
        options.repeat = parse_count(it->second);
        if (!options.repeat) {
            err << "tessel " << command << ": --repeat takes a count from 1 to 1000000000, not '"
                << terminal_text(it->second) << "'\n";
            return std::nullopt;
        }
    }
    if (const auto it = parsed.options.find("--step"); it != parsed.options.end()) {
        if (it->second != "op" && it->second != "line") {
            err << "tessel " << command << ": --step takes 'op' or 'line', not '" << terminal_text(it->second)
                << "'\n";
            return std::nullopt;
        }
        options.step_ops = it->second == "op";
    }
    // A trace is one run's story in text: neither timed nor inside JSON.
    if (options.trace && (options.json || options.repeat)) {
        err << "tessel " << command << ": --trace cannot be combined with --json or --repeat\n";
        return std::nullopt;
    }
    // Stepping by opcode only shows in a trace or in the JSON's failing step.
    if (options.step_ops && !options.trace && !options.json) {
        err << "tessel " << command << ": --step op needs --trace or --json\n";
        return std::nullopt;
    }
    return options;
}

namespace {

using engine_ptr = std::unique_ptr<script_engine>;  // deleted through its virtual destructor
using stack = std::vector<std::vector<unsigned char>>;

// The flags a spend names, unless --flags overrides them.
std::optional<std::uint32_t> spend_flags(const script_source& source, const session_options& options)
{
    if (options.flags || !source.spend)
        return options.flags;
    return source.spend->flags;
}

engine_ptr fresh_engine(const script_source& source, const session_options& options)
{
    engine_ptr engine(create_script_engine());
    if (const auto flags = spend_flags(source, options))
        engine->flags = *flags;
    return engine;
}

// How the fragments of one run run: against the transaction a spend is tied
// to, with the script code its whole blocks would give, or with every
// signature failing.
fragment_runner fragment_run(const script_source& source, const std::optional<spend_listing>& spend)
{
    if (!source.spend || !source.spend->tied)
        return run_script;
    const auto runner = std::make_shared<block_fragment_runner>(*spend, source.spend->tied->checker());
    return [runner](script_engine& engine, const CScript& script) { return (*runner)(engine, script); };
}

// Every spend is judged as a node judges an input, as the studio judges it:
// against the transaction it is tied to, or with every signature failing.
spend_rules judged_by(const script_source& source, const session_options& options)
{
    return spend_rules{spend_flags(source, options).value_or(verify_default_flags),
                       source.spend->tied ? &source.spend->tied->checker() : nullptr};
}

// What one run ended with, for printing.
struct session_outcome {
    document_run_result result;
    std::optional<failed_op> op;  // with --step op, the operation that failed
    std::optional<double> usecs;  // with --repeat, the median
    unsigned runs = 1;
    std::optional<spend_verdict> verdict;  // for a spend
};

// Runs `source` once on `engine` into `outcome.result` (and a spend's
// verdict).
void run_source(const script_source& source, const std::optional<spend_listing>& spend, script_engine& engine,
                const line_observer& observe, const fragment_runner& run, const session_options& options,
                session_outcome& outcome)
{
    if (spend) {
        spend_run_result ran = run_spend(engine, *spend, observe, run, judged_by(source, options));
        outcome.result = std::move(ran.run);
        outcome.verdict = std::move(ran.verdict);
        return;
    }
    if (!source.bytes) {
        outcome.result = run_script_lines(engine, source.lines, observe, run);
        return;
    }
    document_run_result& result = outcome.result = {};
    static_cast<script_run_result&>(result) = run(engine, *source.bytes);
    if (observe)
        observe(0, result);
    if (!result.ok)
        result.line = 0;
    else
        static_cast<script_run_result&>(result) = check_conditionals_closed(engine);
}

// Where a failing line of a spend lies: its block and its line there.
struct spend_place {
    spend_block block;
    std::size_t line;
};

std::optional<spend_place> place_in_spend(const script_source& source, const std::optional<std::size_t>& line)
{
    if (!source.spend || !line)
        return std::nullopt;
    const spend_listing numbering{{}, source.spend->unlocking_count};
    return spend_place{numbering.block_of(*line), numbering.line_in_block(*line)};
}

// How a trace names a line: its number, or for a spend its block and its
// number there ("locking 2").
std::string line_label(const script_source& source, std::size_t line)
{
    if (const auto place = place_in_spend(source, line))
        return std::string(spend_block_name(place->block)) + ' ' + std::to_string(place->line + 1);
    return std::to_string(line + 1);
}

UniValue stack_json(const stack& elements)
{
    UniValue array(UniValue::VARR);
    for (const auto& element : elements)
        array.push_back(encode_hex(element));
    return array;
}

std::string three_decimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

bool is_signature_failure(int error)
{
    return error == err_checksigverify_failed || error == err_checkmultisigverify_failed ||
           error == err_failed_signature_not_empty;
}

void print_json(std::ostream& out, const script_source& source, const session_outcome& outcome,
                const script_engine& engine, const session_options& options)
{
    const document_run_result& result = outcome.result;
    UniValue o(UniValue::VOBJ);
    o.pushKV("ok", result.ok);
    o.pushKV("error", result.error);
    o.pushKV("message", result.ok ? std::string(script_error_text(err_ok)) : utf8_text(result.message));
    const auto place = place_in_spend(source, result.line);
    const std::optional<std::size_t> line = place ? std::optional(place->line) : result.line;
    o.pushKV("line", line ? UniValue(std::uint64_t{*line + 1}) : UniValue());
    if (outcome.verdict) {
        o.pushKV("verdict", outcome.verdict->text);
        o.pushKV("succeeded", outcome.verdict->succeeded);
        o.pushKV("block", place ? UniValue(std::string(spend_block_name(place->block))) : UniValue());
    }
    if (options.step_ops) {
        const auto& op = outcome.op;
        o.pushKV("opcode", op ? UniValue(op->name) : UniValue());
        o.pushKV("offset", op ? UniValue(std::uint64_t{op->offset}) : UniValue());
        o.pushKV("step", op ? UniValue(std::uint64_t{op->step}) : UniValue());
    }
    if (options.verify)
        o.pushKV("verified", result.ok && stack_top_is_true(engine));
    o.pushKV("stack", stack_json(engine.main_stack));
    o.pushKV("altstack", stack_json(engine.alt_stack));
    UniValue exec(UniValue::VARR);
    for (const bool flag : engine.exec_flags)
        exec.push_back(flag);
    o.pushKV("exec", exec);
    if (outcome.usecs)
        o.pushKV("usecs", UniValue(UniValue::VNUM, three_decimals(*outcome.usecs)));
    out << o.write() << '\n';
}

void print_failure(std::ostream& err, const script_source& source, const session_outcome& outcome)
{
    const document_run_result& result = outcome.result;
    std::string name = terminal_text(source.name);
    if (const auto place = place_in_spend(source, result.line)) {
        name = terminal_text(place->block == spend_block::unlocking ? source.spend->unlocking_name
                                                                     : source.spend->locking_name);
        err << name << ':' << place->line + 1;
    } else if (result.line) {
        err << name << ':' << *result.line + 1;
    } else {
        err << name << ": at end";
    }
    err << ": ";
    if (outcome.op)
        err << "step " << outcome.op->step << ", " << outcome.op->name << " at offset " << outcome.op->offset
            << ": ";
    err << terminal_text(result.message);
    if (result.error == script_run_result::text_error && result.line && !source.bytes)
        err << parse_failure_place(source.lines[*result.line]);
    err << '\n';
    if (is_signature_failure(result.error) && !(source.spend && source.spend->tied))
        err << name << ": note: signature checks fail here; tessel checks them only against a transaction (a "
                       "spend tied to one, or tessel verify)\n";
}

void print_text(const command_context& context, const script_source& source, const session_outcome& outcome,
                const script_engine& engine, const session_options& options)
{
    print_stack(context.out, "stack", engine.main_stack, options.full);
    print_stack(context.out, "altstack", engine.alt_stack, options.full);
    if (outcome.usecs)
        context.out << "Median execution: " << three_decimals(*outcome.usecs) << " usecs over " << outcome.runs
                    << (outcome.runs == 1 ? " run\n" : " runs\n");
    if (outcome.verdict)
        context.out << outcome.verdict->text << '\n';
    // The stacks come first, then what went wrong, also when both streams
    // share one terminal.
    context.out.flush();
    if (!outcome.result.ok) {
        print_failure(context.err, source, outcome);
    } else if (options.verify && !stack_top_is_true(engine)) {
        context.err << terminal_text(source.name) << ": not verified: "
                    << (engine.main_stack.empty() ? "the stack is empty" : "the top of the stack is false") << '\n';
    }
}

}  // namespace

void print_stack(std::ostream& out, std::string_view label, const std::vector<std::vector<unsigned char>>& elements,
                 bool full)
{
    out << label << ':';
    for (const auto& element : elements)
        out << ' ' << readable_stack_element(element, full);
    out << '\n';
}

int run_session(const script_source& source, const session_options& options,
                const command_context& context)
{
    engine_ptr engine;
    line_observer trace_line;
    op_stepper::observer trace_op;
    if (options.trace && !options.step_ops) {
        trace_line = [&](std::size_t line, const script_run_result&) {
            context.out << line_label(source, line) << ": " << terminal_text(source.lines[line]) << '\n';
            print_stack(context.out, "  stack", engine->main_stack, options.full);
            print_stack(context.out, "  altstack", engine->alt_stack, options.full);
        };
    }
    std::size_t lines_begun = 0;  // the line whose operations are stepping
    if (options.trace && options.step_ops) {
        trace_line = [&](std::size_t line, const script_run_result&) { lines_begun = line + 1; };
        trace_op = [&](std::size_t step, const script_op& op) {
            context.out << "step " << step << " (line " << line_label(source, lines_begun) << ", offset " << op.offset
                        << "): " << terminal_text(op.text) << '\n';
            print_stack(context.out, "  stack", engine->main_stack, options.full);
            print_stack(context.out, "  altstack", engine->alt_stack, options.full);
        };
    }

    // Built once, outside the timed runs.
    const std::optional<spend_listing> spend =
        source.spend ? std::optional(spend_listing{source.lines, source.spend->unlocking_count}) : std::nullopt;
    session_outcome outcome;
    outcome.runs = options.repeat.value_or(1);
    median_sample usecs;
    for (unsigned i = 0; i < outcome.runs; ++i) {
        engine = fresh_engine(source, options);
        lines_begun = 0;
        const fragment_runner fragments = fragment_run(source, spend);
        op_stepper stepper(trace_op, fragments);
        const fragment_runner run = options.step_ops ? fragment_runner(std::ref(stepper)) : fragments;
        const auto start = std::chrono::steady_clock::now();
        run_source(source, spend, *engine, trace_line, run, options, outcome);
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        usecs.add(elapsed.count());
        outcome.op = stepper.failed();
    }
    if (options.repeat) {
        outcome.usecs = usecs.median();
    }

    if (options.json)
        print_json(context.out, source, outcome, *engine, options);
    else
        print_text(context, source, outcome, *engine, options);
    if (outcome.verdict)
        return outcome.verdict->succeeded ? exit_ok : exit_failed;
    const bool verified = !options.verify || stack_top_is_true(*engine);
    return outcome.result.ok && verified ? exit_ok : exit_failed;
}

bool read_spend_source(const std::string& path, const std::string& text, script_source& source, std::string& error)
{
    spend_file names;
    spend_context context;
    if (!parse_spend_file(text, names, error) || !parse_spend_context(text, context, error))
        return false;
    const std::string folder = path == standard_input_name ? std::string() : document_folder(path);
    script_file unlocking, locking;
    if (!read_spend_scripts(names, folder, unlocking, locking, error))
        return false;
    const spend_listing listing = join_spend(unlocking.lines, locking.lines);
    source.lines = listing.lines;
    for (const auto& [file, first] : {std::pair{&unlocking, std::size_t{0}}, {&locking, listing.unlocking_count}})
        for (const std::uint64_t line : file->breakpoints)
            if (line < file->lines.size())
                source.breakpoints.insert(static_cast<unsigned>(first + line));
    // Messages name the files where they were found.
    source.spend = script_source::spend_blocks{listing.unlocking_count, resolve_stored_name(names.unlocking, folder),
                                               resolve_stored_name(names.locking, folder), context.flags, nullptr};
    if (context.transaction) {
        CMutableTransaction tx;
        if (!read_spend_transaction(*context.transaction, folder, tx, error))
            return false;
        source.spend->tied = std::make_shared<const tied_spend>(std::move(tx), *context.transaction);
    }
    return true;
}

std::string parse_failure_place(const std::string& line)
{
    const compiled_script_text compiled = compile_script_text(line);
    if (compiled.ok || compiled.error_length == 0)
        return {};
    const std::string_view text = line;
    const std::size_t column = character_count(text.substr(0, compiled.error_offset)) + 1;
    return " near '" + terminal_text(text.substr(compiled.error_offset, compiled.error_length)) + "' (column " +
           std::to_string(column) + ")";
}
