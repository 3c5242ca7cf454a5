/*
 * Runs a script or a spend, prints what it ended with as text or JSON, and turns that into an exit
 * status. run_session makes a fresh engine for each repetition and hands it to run_spend_once when
 * the source holds a spend, else to run_script_once. Both fill the same session_outcome, and the
 * printers read it together with the stacks left on the last engine. Line indexes are zero-based
 * and count through the source's whole list of lines, in which a spend's two scripts are joined;
 * printing turns them into a block and a number from 1.
 */
#include "script_session.h"

#include "bitcoin/script_error_text.h"
#include "debugger/breakpoints.h"
#include "debugger/spend_session.h"
#include "input_file.h"
#include "median_sample.h"
#include "workbench/echo_text.h"
#include "workbench/op_stepper.h"
#include "workbench/script_file.h"
#include "workbench/script_flag_text.h"
#include "workbench/script_text.h"
#include "workbench/spend_file.h"
#include "workbench/stack_text.h"
#include "workbench/stored_names.h"

#include <tessel/hex.h>
#include <tessel/script_error.h>

#include <univalue.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

// Checks each value first and the combinations after, and reports only the first problem found.
// Because --trace is refused with --repeat and --json, the code further down can count on a trace
// being a single run printed as text.
std::optional<session_options> read_session_options(const parsed_options& parsed,
                                                    std::string_view command, std::ostream& err)
{
    session_options options;
    options.json = parsed.has("--json");
    options.trace = parsed.has("--trace");
    options.full = parsed.has("--full");
    options.verify = parsed.has("--verify");
    // Without --flags the field stays empty, which later lets a spend's own flags or a default
    // apply.
    if (const auto it = parsed.options.find("--flags"); it != parsed.options.end()) {
        options.flags = parse_flags(it->second);
        if (!options.flags) {
            err << bad_flags_message(command, it->second);
            return std::nullopt;
        }
    }
    // No --repeat and --repeat 1 both run once, but only the second has its time printed.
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
        // --step line spells out the default: it leaves step_ops false and so passes the check
        // below without a trace or JSON.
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
    // Empty when neither names flags, and then the caller decides: fresh_engine leaves the
    // engine's own default, while run_spend_once falls back to verify_default_flags.
    if (options.flags || !source.spend)
        return options.flags;
    return source.spend->flags;
}

// The caller owns the engine. Each run needs a new one, or the stacks and exec flags that one run
// leaves would be the starting point of the next.
engine_ptr fresh_engine(const script_source& source, const session_options& options)
{
    engine_ptr engine(create_script_engine());
    if (const auto flags = spend_flags(source, options))
        engine->flags = *flags;
    return engine;
}

// What one run ended with, for printing.
struct session_outcome {
    // result.line is empty when no line is to blame, which prints as "at end" in text and as null
    // in JSON.
    document_run_result result;
    std::optional<failed_op> op;  // with --step op, the operation that failed
    std::optional<double> usecs;  // with --repeat, the median
    unsigned runs = 1;
    std::optional<spend_verdict> verdict;  // for a spend
};

// Runs `source`, a script, once on `engine` into `outcome.result`.
void run_source(const script_source& source, script_engine& engine, const line_observer& observe,
                const fragment_runner& run, session_outcome& outcome)
{
    // With lines, `run` may be an empty function, and run_script_once passes one when it has no
    // runner to force. With bytes it has to be callable, since it is called directly below.
    if (!source.bytes) {
        outcome.result = run_script_lines(engine, source.lines, observe, run);
        return;
    }
    document_run_result& result = outcome.result = {};
    // `run` returns only the base part of the result. Assigning through the base leaves
    // result.line as the reset above made it, empty.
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

// Empty for a plain script and when no line is known, so callers also use it to choose between the
// wording for a spend and for a script.
std::optional<spend_place> place_in_spend(const script_source& source, const std::optional<std::size_t>& line)
{
    if (!source.spend || !line)
        return std::nullopt;
    // Numbering needs only the count, so the listing is given no lines. With an unlocking_count of
    // 3, index 4 is index 1 of the locking block and prints as "locking 2".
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

// Keeps the engine's order, bottom first. An empty element becomes an empty string, while an empty
// stack becomes an empty array.
UniValue stack_json(const stack& elements)
{
    UniValue array(UniValue::VARR);
    for (const auto& element : elements)
        array.push_back(encode_hex(element));
    return array;
}

std::string three_decimals(double value)
{
    // snprintf writes at most 64 bytes with the terminator, so a huge value is cut short and
    // cannot overrun the buffer. 12.34567 gives "12.346".
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Picks the errors for which print_failure adds its note. A check that merely leaves false on the
// stack raises no error here and so gets no note.
bool is_signature_failure(int error)
{
    return error == err_checksigverify_failed || error == err_checkmultisigverify_failed ||
           error == err_failed_signature_not_empty;
}

// Writes one object on a single line. The source and the options decide which keys appear, and a
// key that applies but has nothing to report is null, not left out, so readers can rely on it
// being there.
void print_json(std::ostream& out, const script_source& source, const session_outcome& outcome,
                const script_engine& engine, const session_options& options)
{
    const document_run_result& result = outcome.result;
    UniValue o(UniValue::VOBJ);
    o.pushKV("ok", result.ok);
    o.pushKV("error", result.error);
    // A good result's own message is not used, and run_spend_once leaves it unset. A failure's
    // message goes through utf8_text because JSON text has to be valid Unicode.
    o.pushKV("message", result.ok ? std::string(script_error_text(err_ok)) : utf8_text(result.message));
    const auto place = place_in_spend(source, result.line);
    // For a spend this is the line within its block, and the block key below says which block is
    // meant.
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
    // Kept apart from ok: a script that runs without error but leaves false on top gives ok true
    // and verified false.
    if (options.verify)
        o.pushKV("verified", result.ok && stack_top_is_true(engine));
    o.pushKV("stack", stack_json(engine.main_stack));
    o.pushKV("altstack", stack_json(engine.alt_stack));
    UniValue exec(UniValue::VARR);
    for (const bool flag : engine.exec_flags)
        exec.push_back(flag);
    o.pushKV("exec", exec);
    // The text is handed over as a ready-made number, so the JSON shows the three decimals and not
    // all the digits of the double.
    if (outcome.usecs)
        o.pushKV("usecs", UniValue(UniValue::VNUM, three_decimals(*outcome.usecs)));
    out << o.write() << '\n';
}

// Builds one line from the parts that apply: the place, the failed operation with --step op, the
// message, and the word that did not compile. With all but the last it reads like "NAME:3: step 5,
// OP at offset 4: message".
void print_failure(std::ostream& err, const script_source& source, const session_outcome& outcome)
{
    const document_run_result& result = outcome.result;
    std::string name = terminal_text(source.name);
    // A spend's failure names the file of the block it lies in and the line in that file, since a
    // number in the joined list would match neither file.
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
    // The line is compiled again to find the word, which works only on script text; for raw bytes
    // source.lines holds their hex. result.line is tested before it is used as the index.
    if (result.error == script_run_result::text_error && result.line && !source.bytes)
        err << parse_failure_place(source.lines[*result.line]);
    err << '\n';
    // Without a tie there is no transaction to check against, so the failure says nothing about
    // the signature itself. The note reuses `name`, so both messages point at the same file.
    if (is_signature_failure(result.error) && !(source.spend && source.spend->tie))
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
    // A failed run reports only its failure. The verify message is for a run that ended well, and
    // it tells an empty stack from a false top.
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
    // Each element brings its own leading space, so an empty stack prints as the label and colon
    // with nothing after them.
    for (const auto& element : elements)
        out << ' ' << readable_stack_element(element, full);
    out << '\n';
}

namespace {

// Prints a line of a trace and the stacks after it.
class trace_printer {
public:
    trace_printer(const command_context& context, const script_source& source, bool full)
        : out_(context.out), source_(source), full_(full)
    {
    }

    // `line` indexes source_.lines unchecked, so the caller has to keep it in range.
    // run_spend_once uses text() for lines beyond the list.
    void line(std::size_t line, const script_engine& engine) const
    {
        out_ << line_label(source_, line) << ": " << terminal_text(source_.lines[line]) << '\n';
        stacks(engine);
    }
    void op(std::size_t step, std::size_t line, const script_op& op, const script_engine& engine) const
    {
        out_ << "step " << step << " (line " << line_label(source_, line) << ", offset " << op.offset
             << "): " << terminal_text(op.text) << '\n';
        stacks(engine);
    }
    void text(std::string_view text, const script_engine& engine) const
    {
        out_ << terminal_text(text) << '\n';
        stacks(engine);
    }
    void signature_checks(const std::vector<std::string>& checks) const
    {
        for (const std::string& check : checks)
            out_ << "  " << terminal_text(check) << '\n';
    }

private:
    void stacks(const script_engine& engine) const
    {
        print_stack(out_, "  stack", engine.main_stack, full_);
        print_stack(out_, "  altstack", engine.alt_stack, full_);
    }

    // The stream and the source are held by reference, so both have to outlive the printer.
    std::ostream& out_;
    const script_source& source_;
    bool full_;
};

// Runs a script once on `engine`: with --step op each operation alone,
// else line by line for a trace, else many lines to a call of the
// interpreter.
void run_script_once(const script_source& source, const session_options& options, script_engine& engine,
                     const trace_printer* trace, session_outcome& outcome)
{
    // Left empty when there is no trace; run_source tests for that before calling it. The lambdas
    // below capture locals by reference, so they must not be kept beyond this call.
    line_observer observe;
    std::size_t lines_begun = 0;  // the line whose operations are stepping
    op_stepper::observer observe_op;
    if (trace && !options.step_ops)
        observe = [&](std::size_t line, const script_run_result&) { trace->line(line, engine); };
    if (trace && options.step_ops) {
        observe = [&](std::size_t line, const script_run_result&) { lines_begun = line + 1; };
        observe_op = [&](std::size_t step, const script_op& op) { trace->op(step, lines_begun, op, engine); };
    }
    op_stepper stepper(observe_op);
    // std::ref makes the runner use this very stepper; a copy would do the work instead and leave
    // failed() below nothing to report. Raw bytes need run_script named because run_source calls
    // the runner itself.
    const fragment_runner run = options.step_ops ? fragment_runner(std::ref(stepper))
                                : source.bytes   ? fragment_runner(run_script)
                                                 : fragment_runner();
    run_source(source, engine, observe, run, outcome);
    outcome.op = stepper.failed();
}

// Runs a spend once on `engine` through the debugger's spend_session, the
// one run of a spend that `tessel debug` and the studio drive too: an
// operation at a time with --step op, a line at a time for a trace, else to
// its end at once.
void run_spend_once(const script_source& source, const session_options& options, script_engine& engine,
                    const trace_printer* trace, session_outcome& outcome)
{
    const listed_spend_lines lines(spend_listing{source.lines, source.spend->unlocking_count});
    // The source's own breakpoints are not passed on, so they do not pause this run.
    const breakpoint_set none;
    spend_session session(lines, none, engine);
    // The session is given a definite value, so a default has to be chosen here when neither
    // --flags nor the spend names one.
    session.set_flags(spend_flags(source, options).value_or(verify_default_flags));
    // The callback refers to the tie inside `source`, which outlives the session, and copies it
    // out when asked. Without a tie no callback is set.
    if (const std::optional<spend_tie>& tie = source.spend->tie)
        session.set_tie_source([&tie](std::optional<spend_tie>& given, std::string&) {
            given = tie;
            return true;
        });
    session.start();
    debug_outcome ended;
    // The outcome is reused by each repetition and op is set only on a failure, so an old one has
    // to be cleared here.
    outcome.op.reset();
    std::size_t step = 0;
    // With nothing to show by line or operation, one call runs to the end and leaves the loop
    // below nothing to do.
    if (!trace && !options.step_ops)
        ended = session.continue_run(run_until::end);
    // Each pass takes one step and overwrites `ended`, so after the loop it holds the outcome of
    // the last step, the one that is judged.
    while (session.debugging()) {
        const auto line = static_cast<std::size_t>(*session.current_line());
        // This test has to come first: such a line has no text in source.lines, and the branches
        // below would read past its end. Even with --step op it is run by step() and shown by what
        // the session says of it.
        if (line >= source.lines.size()) {  // past the last line: a redeem script
            ended = session.step();
            if (trace)
                trace->text(ended.information, engine);
        } else if (!options.step_ops) {
            ended = session.step();
            if (trace)
                trace->line(line, engine);
        } else {
            // Compiled here only to learn the names and offsets of the operations; the session
            // does the running. A line that does not compile gives an empty list.
            const compiled_script_text compiled = compile_script_text(source.lines[line]);
            const std::vector<script_op> ops = compiled.ok ? split_ops(compiled.script) : std::vector<script_op>{};
            // Read before step_element, which moves the position on; read afterwards, it could
            // name the next operation.
            const auto op = static_cast<std::size_t>(session.current_op());
            ended = session.step_element();
            // A line that compiles to nothing has no operation at this index. Its step is then not
            // counted, so the printed step numbers have no gaps.
            if (op < ops.size()) {
                ++step;
                if (trace)
                    trace->op(step, line, ops[op], engine);
                // Without the failed_in_line test, a failure that the session does not lay to the
                // line would be blamed on the operation that happened to run last.
                if (!ended.ok && session.failed_in_line())
                    outcome.op = failed_op{ops[op].name, ops[op].offset, step};
            }
        }
        // Collected after each step, so the checks print below the stacks of the step that made
        // them.
        if (trace)
            trace->signature_checks(session.take_signature_checks());
    }

    // Drops what the last repetition left. A success sets nothing more, so this relies on a fresh
    // result being ok and having no line.
    document_run_result& result = outcome.result = {};
    if (!ended.ok) {
        const std::optional<input_verdict>& failure = session.failure();
        result.ok = false;
        // A failed step without an input verdict counts as text_error, which is also what makes
        // print_failure look for the word that did not compile.
        result.error = failure ? static_cast<int>(failure->error) : script_run_result::text_error;
        // A failure in a line takes the standard text of its error code. One that lies elsewhere
        // keeps the verdict's own message, and without a verdict the session's error is all there
        // is.
        result.message = failure && session.failed_in_line() ? std::string(script_error_text(failure->error))
                         : failure                             ? failure->message
                                                               : ended.error;
        if (ended.failed_line)
            result.line = static_cast<std::size_t>(*ended.failed_line);
    }
    // When present, this and not result.ok decides the exit status in run_session.
    outcome.verdict = session.verdict();
}

}  // namespace

int run_session(const script_source& source, const session_options& options, const command_context& context)
{
    const trace_printer printer(context, source, options.full);
    // Null stands for no trace, and the runners test for it before they print.
    const trace_printer* trace = options.trace ? &printer : nullptr;
    // Declared outside the loop because the printers and the --verify check still need the last
    // run's engine.
    engine_ptr engine;
    session_outcome outcome;
    // Has to be at least 1: with 0 the loop would leave `engine` null for the code after it.
    outcome.runs = options.repeat.value_or(1);
    median_sample usecs;
    for (unsigned i = 0; i < outcome.runs; ++i) {
        // Creating this engine and destroying the one before it both happen before the clock
        // starts, so neither adds to the time.
        engine = fresh_engine(source, options);
        const auto start = std::chrono::steady_clock::now();
        if (source.spend)
            run_spend_once(source, options, *engine, trace, outcome);
        else
            run_script_once(source, options, *engine, trace, outcome);
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        usecs.add(elapsed.count());
    }
    // A few slow runs hardly move the median: 10, 11 and 90 give 11, where the mean would be 37.
    if (options.repeat)
        outcome.usecs = usecs.median();

    if (options.json)
        print_json(context.out, source, outcome, *engine, options);
    else
        print_text(context, source, outcome, *engine, options);
    // A spend's status is settled here, so --verify does not change it.
    if (outcome.verdict)
        return outcome.verdict->succeeded ? exit_ok : exit_failed;
    // A script that only pushes 0 runs without error and exits with exit_ok, but with --verify its
    // false top makes that exit_failed.
    const bool verified = !options.verify || stack_top_is_true(*engine);
    return outcome.result.ok && verified ? exit_ok : exit_failed;
}

// Stops at the first failure with the reason in `error`. By then `source` may be partly filled, so
// it must not be used after false. source.name is not set here and is left to the caller.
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
    // Pointers let one loop serve both files without copying them. A stray breakpoint only adds a
    // warning and does not fail the read.
    for (const auto& [file, name] : {std::pair{&unlocking, &names.unlocking}, {&locking, &names.locking}})
        if (std::string warning = stray_breakpoint_warning(terminal_text(resolve_stored_name(*name, folder)), file->stray_line);
            !warning.empty())
            source.warnings.push_back(std::move(warning));
    const spend_listing listing = join_spend(unlocking.lines, locking.lines);
    source.lines = listing.lines;
    // Breakpoints are counted within each file and are shifted into the joined list: after 3
    // unlocking lines, index 1 of the locking script becomes 4. One past the end of its file is
    // dropped; index 3 of that unlocking script would otherwise land on the first locking line.
    for (const auto& [file, first] : {std::pair{&unlocking, std::size_t{0}}, {&locking, listing.unlocking_count}})
        for (const std::uint64_t line : file->breakpoints)
            if (line < file->lines.size())
                source.breakpoints.insert(static_cast<unsigned>(first + line));
    // Messages name the files where they were found.
    source.spend = script_source::spend_blocks{listing.unlocking_count, resolve_stored_name(names.unlocking, folder),
                                               resolve_stored_name(names.locking, folder), context.flags, std::nullopt};
    if (context.transaction) {
        // Filled on its own and moved in only after the transaction was read, so a failed read
        // leaves no half-filled tie in source.spend.
        spend_tie tie;
        if (!read_spend_transaction(*context.transaction, folder, tie.tx, error))
            return false;
        tie.input = context.transaction->input;
        tie.amount = context.transaction->amount;
        tie.description = "tied to " + terminal_text(context.transaction->transaction, 60);
        source.spend->tie = std::move(tie);
    }
    return true;
}

std::string parse_failure_place(const std::string& line)
{
    const compiled_script_text compiled = compile_script_text(line);
    // A length of 0 means the error points at no word, so there is nothing to quote.
    if (compiled.ok || compiled.error_length == 0)
        return {};
    const std::string_view text = line;
    // The offset counts bytes, while the column counts characters from 1. After a two-byte letter
    // and a space the word starts at offset 3, which is column 3.
    const std::size_t column = character_count(text.substr(0, compiled.error_offset)) + 1;
    return " near '" + terminal_text(text.substr(compiled.error_offset, compiled.error_length)) + "' (column " +
           std::to_string(column) + ")";
}
