/*
 * Answers Debug Adapter Protocol requests by driving one script or spend at a time. handle()
 * parses a message and dispatch() picks the method for it, which sends its response, and events
 * where the run moves, through send_. load() puts the program in target_; begin_run(), resume()
 * and step_back() then move its session, and report() turns the outcome into a stop or the end of
 * the run. The order is launch, then breakpoints once the initialized event is out, then
 * configurationDone, which starts the run. Responses and events share the counter seq_, and the
 * references kept in opened_ hold only until the next stop.
 */
#include "debug_adapter.h"

#include "base/file_io.h"
#include "command.h"
#include "debug_target.h"
#include "environment_options.h"
#include "workbench/script_flag_text.h"
#include "workbench/spend_listing.h"
#include "workbench/stack_text.h"
#include "workbench/tessel_compile.h"

#include <tessel/hex.h>
#include <tessel/script_engine.h>
#include <tessel/symbol_table.h>

#include <univalue.h>

#include <algorithm>
#include <filesystem>

namespace {

// The references of the scopes; those of variables that open follow.
enum scope_reference { main_stack = 1, alt_stack, symbols, signature_checks, first_opened };

// Elements longer than this show their ends and open to all their bytes,
// as `tessel debug` shortens them.
constexpr std::size_t long_element = 32;

// The requests about a launched program.
const std::string_view run_requests[] = {"setBreakpoints", "configurationDone", "restart", "terminate", "stackTrace",
                                         "scopes", "variables", "next", "stepIn", "continue", "stepBack"};

UniValue object()
{
    return UniValue(UniValue::VOBJ);
}

// A missing key gives a null value, and so does a lookup in a null value. Callers can therefore
// chain lookups and test only the type of the last result. The reference points into `o`, which
// must outlive it.
const UniValue& member(const UniValue& o, const std::string& key)
{
    return find_value(o, key);
}

// Makes paths comparable as text: from /work, "a/../b.tsl" becomes "/work/b.tsl". Links are not
// resolved, so two names of one file through a link stay different. If the path cannot be made
// absolute, it comes back as given.
std::string absolute_path(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

bool printable(const std::vector<unsigned char>& element)
{
    return std::all_of(element.begin(), element.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

// A reference of 0 tells the client that the variable has nothing to open.
UniValue variable(const std::string& name, const std::string& value, int reference = 0)
{
    UniValue v = object();
    v.pushKV("name", name);
    v.pushKV("value", value);
    v.pushKV("variablesReference", reference);
    return v;
}

UniValue capabilities()
{
    UniValue c = object();
    for (const char* supported : {"supportsConfigurationDoneRequest", "supportsStepBack", "supportsRestartRequest",
                                  "supportsSteppingGranularity", "supportsTerminateRequest"})
        c.pushKV(supported, true);
    return c;
}

}  // namespace

debug_adapter::debug_adapter(std::function<void(const UniValue&)> send, environment_consent consent)
    : send_(std::move(send)), consent_(std::move(consent))
{
}

debug_adapter::~debug_adapter() = default;

// Builds the part that successes and failures share. Building it already takes the next sequence
// number, so a response must be sent before another message is built. A request without a usable
// "seq" or "command" is answered with 0 and an empty name.
UniValue debug_adapter::response(const UniValue& request, bool success)
{
    const UniValue& seq = member(request, "seq");
    const UniValue& command = member(request, "command");
    UniValue r = object();
    r.pushKV("seq", ++seq_);
    r.pushKV("type", "response");
    r.pushKV("request_seq", seq.isNum() ? seq.get_int64() : int64_t{0});
    r.pushKV("success", success);
    r.pushKV("command", command.isStr() ? command.get_str() : "");
    return r;
}

// A null body is left out of the response altogether, for requests that need only an
// acknowledgement.
void debug_adapter::respond(const UniValue& request, const UniValue& body)
{
    UniValue r = response(request, true);
    if (!body.isNull())
        r.pushKV("body", body);
    send_(r);
}

void debug_adapter::fail(const UniValue& request, const std::string& message)
{
    UniValue r = response(request, false);
    r.pushKV("message", message);
    send_(r);
}

void debug_adapter::event(const std::string& name, const UniValue& body)
{
    UniValue e = object();
    e.pushKV("seq", ++seq_);
    e.pushKV("type", "event");
    e.pushKV("event", name);
    if (!body.isNull())
        e.pushKV("body", body);
    send_(e);
}

// Adds the line end itself, so callers pass text without one.
void debug_adapter::output(const std::string& text, const char* category)
{
    UniValue body = object();
    body.pushKV("category", category);
    body.pushKV("output", text + "\n");
    event("output", body);
}

// For a message that could not be read as a frame: there is no request to refer to, so the null
// one yields request_seq 0 and an empty command.
void debug_adapter::refuse(const std::string& why)
{
    fail(UniValue(), why);
}

// Returns false only for "disconnect", which ends the caller's loop. A malformed message is
// answered with a failure and returns true, so one bad message does not end the session.
bool debug_adapter::handle(std::string_view body)
{
    UniValue request;
    if (!request.read(body.data(), body.size()) || !request.isObject()) {
        fail(UniValue(), "the message is not a JSON object");
        return true;
    }
    const UniValue& type = member(request, "type");
    const UniValue& command = member(request, "command");
    if (!type.isStr() || type.get_str() != "request" || !command.isStr()) {
        fail(request, "the message is not a request");
        return true;
    }
    const UniValue& given = member(request, "arguments");
    // Absent or non-object arguments become an empty object, so the methods find null members and
    // use their defaults or refuse.
    const UniValue arguments = given.isObject() ? given : object();
    if (command.get_str() == "disconnect") {
        respond(request, UniValue());
        return false;
    }
    try {
        dispatch(command.get_str(), arguments, request);
    } catch (const std::runtime_error& wrong_type) {
        // UniValue's typed getters throw on a member of the wrong type.
        fail(request, std::string("an argument of the wrong type: ") + wrong_type.what());
    }
    return true;
}

// The order of the tests matters. Requests that work without a program come first, then names not
// in run_requests are refused as unknown, then the rest are refused until a launch has set
// target_. The last branch takes whatever is left, today only "stepBack", so a name added to
// run_requests needs its own branch before it.
void debug_adapter::dispatch(const std::string& command, const UniValue& arguments, const UniValue& request)
{
    if (command == "initialize") {
        const UniValue& from_1 = member(arguments, "linesStartAt1");
        // Lines count from 1 unless the client sends an explicit false.
        lines_from_1_ = !from_1.isBool() || from_1.get_bool();
        respond(request, capabilities());
    } else if (command == "launch") {
        launch(arguments, request);
    } else if (command == "threads") {
        UniValue thread = object();
        // The same id goes out as threadId in each stopped event.
        thread.pushKV("id", 1);
        thread.pushKV("name", "script");
        UniValue threads(UniValue::VARR);
        threads.push_back(thread);
        UniValue body = object();
        body.pushKV("threads", threads);
        respond(request, body);
    } else if (command == "pause") {
        // A continue under way has stopped already; a stopped run stays.
        pause_ = false;
        respond(request, UniValue());
    } else if (std::find(std::begin(run_requests), std::end(run_requests), command) == std::end(run_requests)) {
        fail(request, "unknown request '" + command + "'");
    } else if (!target_) {
        fail(request, "'" + command + "' needs a program: launch one first");
    } else if (command == "setBreakpoints") {
        set_breakpoints(arguments, request);
    } else if (command == "configurationDone") {
        // Answered before the run starts, because begin_run() may go on to a breakpoint or the end
        // and send its events before it returns.
        respond(request, UniValue());
        begin_run();
    } else if (command == "restart") {
        restart(arguments, request);
    } else if (command == "terminate") {
        respond(request, UniValue());
        // The session stops but target_ stays, so "restart" is still accepted afterwards.
        target_->session->stop();
        running_ = false;
        event("terminated", UniValue());
    } else if (command == "stackTrace") {
        stack_trace(request);
    } else if (command == "scopes") {
        scopes(request);
    } else if (command == "variables") {
        variables(arguments, request);
    } else if (command == "next") {
        resume(request, [](debug_session& session) { return session.step(); }, "step");
    } else if (command == "stepIn") {
        // One operation (a Tessel element), whatever the granularity.
        resume(request, [](debug_session& session) { return session.step_element(); }, "step");
    } else if (command == "continue") {
        resume(request, [](debug_session& session) { return session.continue_run(run_until::next_breakpoint); },
               "breakpoint");
    } else {
        step_back(request);
    }
}

// Loads into a local target and replaces target_ only after the last check that can fail. A failed
// restart thus leaves the earlier program, its files and its launch arguments as they were.
outcome debug_adapter::load(const UniValue& arguments)
{
    const UniValue& program = member(arguments, "program");
    if (!program.isStr() || program.get_str().empty())
        return outcome::failure("launch needs 'program': a .script, .tsl or .spend file");
    const std::string path = program.get_str();
    std::optional<std::uint32_t> flags;
    if (const UniValue& given = member(arguments, "flags"); !given.isNull()) {
        // A value that is not a string takes the same path as text that does not parse: both leave
        // `flags` empty and are refused. Only an absent member keeps the flags the target was
        // loaded with.
        flags = given.isStr() ? parse_flags(given.get_str()) : std::nullopt;
        if (!flags)
            return outcome::failure("'flags' must be hex or flag names joined by commas (see tessel flags)");
    }
    std::string text, error;
    if (!read_named_file(path, text, error))
        return outcome::failure(path + ": " + error);
    auto target = std::make_unique<debug_target>();
    if (!load_debug_target(path, text, consent_, *target, error))
        return outcome::failure(path + ": " + error);
    if (target->tessel) {
        if (const std::string refusal = environment_refusal(consent_, tessel_source(target->source.lines));
            !refusal.empty())
            return outcome::failure(path + ": " + refusal);
    }
    // Applied after loading, so the client's flags replace those the target came with. A spend
    // takes them through its own setter, a plain script directly in its engine.
    if (flags) {
        if (target->spend != nullptr)
            target->spend->set_flags(*flags);
        else
            target->engine->flags = *flags;
    }
    target_ = std::move(target);
    // The session gets a way to look at pause_ while it runs. This is needed because handle() is
    // still busy with the continue then and cannot take the pause request from the queue.
    target_->session->set_interruption([this] { return pause_.load(); });
    // The order is fixed: for a spend, index 0 is the unlocking file and index 1 the locking file.
    // set_breakpoints() and place_of() both rely on it.
    files_.clear();
    if (const auto& spend = target_->source.spend)
        files_ = {absolute_path(spend->unlocking_name), absolute_path(spend->locking_name)};
    else
        files_ = {absolute_path(path)};
    const UniValue& entry = member(arguments, "stopOnEntry");
    stop_on_entry_ = entry.isBool() && entry.get_bool();
    // Kept for a restart that brings no arguments of its own.
    launched_with_ = arguments;
    return outcome::success();
}

void debug_adapter::launch(const UniValue& arguments, const UniValue& request)
{
    if (const outcome loaded = load(arguments); !loaded.ok) {
        fail(request, loaded.message);
        return;
    }
    respond(request, UniValue());
    for (const std::string& warning : target_->source.warnings)
        output(warning, "console");
    // Sent only once target_ is set, since the client answers it with setBreakpoints, which
    // dispatch() refuses without a program. Nothing runs yet; configurationDone starts the run.
    event("initialized", UniValue());
}

void debug_adapter::restart(const UniValue& arguments, const UniValue& request)
{
    // The files are read again, so the run sees what was edited since; the
    // breakpoints stay where the client set them.
    const std::set<unsigned> marks = target_->marks.lines();
    // The marks were copied above because load() replaces the target that holds them. Without new
    // arguments, the ones of the last successful load are used again.
    const UniValue& given = member(arguments, "arguments");
    if (const outcome loaded = load(given.isObject() ? given : UniValue(launched_with_)); !loaded.ok) {
        fail(request, loaded.message);
        return;
    }
    target_->marks.clear();
    for (const unsigned line : marks)
        if (static_cast<int>(line) < target_->lines->line_count())
            target_->marks.add(line);
    respond(request, UniValue());
    begin_run();
}

void debug_adapter::set_breakpoints(const UniValue& arguments, const UniValue& request)
{
    const UniValue& source = member(arguments, "source");
    const UniValue& path = member(source, "path");
    // The block of the file's lines within the target's.
    int first = 0, count = target_->lines->line_count();
    bool known = false;
    for (std::size_t file = 0; path.isStr() && file < files_.size(); ++file) {
        if (absolute_path(path.get_str()) != files_[file])
            continue;
        known = true;
        if (target_->source.spend) {
            const auto unlocking = static_cast<int>(target_->source.spend->unlocking_count);
            first = file == 0 ? 0 : unlocking;
            count = file == 0 ? unlocking : count - unlocking;
        }
        break;
    }
    // Only this file's block is cleared, so the marks in a spend's other file survive. A file that
    // is not part of the run changes nothing.
    if (known)
        for (int line = first; line < first + count; ++line)
            target_->marks.remove(static_cast<unsigned>(line));

    UniValue verified(UniValue::VARR);
    const UniValue& wanted = member(arguments, "breakpoints");
    for (std::size_t i = 0; wanted.isArray() && i < wanted.size(); ++i) {
        const int given = member(wanted[i], "line").get_int();
        const int line = given - (lines_from_1_ ? 1 : 0);
        UniValue mark = object();
        mark.pushKV("line", given);
        // A breakpoint that cannot be set does not fail the request. It is reported as unverified
        // in its own place, since the client matches the answers to its breakpoints by position.
        if (!known) {
            mark.pushKV("verified", false);
            mark.pushKV("message", "not a file of this run");
        } else if (line < 0 || line >= count) {
            mark.pushKV("verified", false);
            mark.pushKV("message", "no line " + std::to_string(given) + ": the file has " + std::to_string(count));
        } else {
            target_->marks.add(static_cast<unsigned>(first + line));
            mark.pushKV("verified", true);
        }
        verified.push_back(mark);
    }
    UniValue body = object();
    body.pushKV("breakpoints", verified);
    respond(request, body);
}

std::pair<std::string, int> debug_adapter::place_of(int line) const
{
    // Past the last line a spend's redeem script runs: it stands on the
    // locking script's last line.
    line = std::clamp(line, 0, std::max(target_->lines->line_count() - 1, 0));
    const auto& spend = target_->source.spend;
    if (!spend)
        return {files_[0], line_number(line)};
    const spend_listing numbering{{}, spend->unlocking_count};
    const auto at = static_cast<std::size_t>(line);
    const std::size_t file = numbering.block_of(at) == spend_block::unlocking ? 0 : 1;
    return {files_[file], line_number(static_cast<int>(numbering.line_in_block(at)))};
}

// Gives one frame, or none when no run is under way or the session has no line to show.
void debug_adapter::stack_trace(const UniValue& request)
{
    UniValue frames(UniValue::VARR);
    const debug_session& session = *target_->session;
    // After a failure the session no longer debugs but running_ is still true, so the failed line
    // is shown until the client resumes or steps back.
    if (const std::optional<int> line = session.debugging() ? session.current_line() : session.failed_line();
        running_ && line) {
        const auto [path, number] = place_of(*line);
        UniValue source = object();
        source.pushKV("name", std::filesystem::path(path).filename().string());
        source.pushKV("path", path);
        const std::string place = session.place_in_line();
        UniValue frame = object();
        frame.pushKV("id", 1);
        frame.pushKV("name", place.empty() ? "line " + std::to_string(number) : place);
        frame.pushKV("source", source);
        frame.pushKV("line", number);
        frame.pushKV("column", lines_from_1_ ? 1 : 0);
        frames.push_back(frame);
    }
    UniValue body = object();
    body.pushKV("totalFrames", static_cast<int>(frames.size()));
    body.pushKV("stackFrames", frames);
    respond(request, body);
}

// The references are the fixed numbers of scope_reference. Symbols are listed only for a Tessel
// program, and signature checks only for a spend that has a `tie`.
void debug_adapter::scopes(const UniValue& request)
{
    UniValue list(UniValue::VARR);
    const auto add = [&list](const char* name, int reference) {
        UniValue scope = object();
        scope.pushKV("name", name);
        scope.pushKV("variablesReference", reference);
        scope.pushKV("expensive", false);
        list.push_back(scope);
    };
    add("Main stack", main_stack);
    add("Alt stack", alt_stack);
    if (target_->tessel)
        add("Symbols", symbols);
    if (target_->source.spend && target_->source.spend->tie)
        add("Signature checks", signature_checks);
    UniValue body = object();
    body.pushKV("scopes", list);
    respond(request, body);
}

// Keeps the rows and returns the number variables() finds them by. The fixed scopes take 1 to 4,
// so the first entry gets 5 + 1 - 1 = 5 and the second 6. Asking for a scope again adds new
// entries; the earlier numbers stay valid until opened_ is cleared.
int debug_adapter::opens_to(children items)
{
    opened_.push_back(std::move(items));
    return first_opened + static_cast<int>(opened_.size()) - 1;
}

UniValue debug_adapter::stack_variables(const std::vector<std::vector<unsigned char>>& stack)
{
    UniValue list(UniValue::VARR);
    for (std::size_t i = 0; i < stack.size(); ++i) {
        const std::vector<unsigned char>& element = stack[i];
        int reference = 0;
        // An element of 32 bytes has no children; one of 33 opens to its size and full hex, and to
        // its text when each byte is printable ASCII.
        if (element.size() > long_element) {
            children bytes = {{"size", std::to_string(element.size()) + " bytes"}, {"hex", encode_hex(element)}};
            if (printable(element))
                bytes.emplace_back("text", std::string(element.begin(), element.end()));
            reference = opens_to(std::move(bytes));
        }
        list.push_back(variable("[" + std::to_string(i) + "]", readable_stack_element(element, false), reference));
    }
    return list;
}

UniValue debug_adapter::symbol_variables()
{
    // Each variable lives in its alternate-stack slot, counted from the
    // bottom.
    UniValue list(UniValue::VARR);
    // Names and slots are matched by index. With three names and two elements on the alternate
    // stack, the third name shows "(no value yet)"; elements beyond the last name appear only
    // under "Alt stack".
    const auto& alt = target_->engine->alt_stack;
    const std::vector<std::string>& names = target_->symbols->names;
    for (std::size_t slot = 0; slot < names.size(); ++slot)
        list.push_back(variable(names[slot], slot < alt.size() ? readable_stack_element(alt[slot], false)
                                                               : "(no value yet)"));
    return list;
}

// Lists the checks report() has gathered since the run began, numbered from 1 in the order they
// were taken.
UniValue debug_adapter::signature_variables()
{
    UniValue list(UniValue::VARR);
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        const noted_signature_check& check = checks_[i];
        const std::string result = check.verified ? "verified" : "not verified";
        const int reference = opens_to({{"hash type", check.hash_type},
                                        {"digest", check.digest},
                                        {"public key", check.public_key},
                                        {"result", result}});
        list.push_back(variable("check " + std::to_string(i + 1), result + ", hash type " + check.hash_type,
                                reference));
    }
    return list;
}

// A missing or non-numeric reference makes get_int() throw, which handle() turns into a failure
// response. The symbols reference without a symbol table matches no branch, as 3 is below
// first_opened, and is refused like an unknown number.
void debug_adapter::variables(const UniValue& arguments, const UniValue& request)
{
    const int reference = member(arguments, "variablesReference").get_int();
    UniValue list(UniValue::VARR);
    if (reference == main_stack) {
        list = stack_variables(target_->engine->main_stack);
    } else if (reference == alt_stack) {
        list = stack_variables(target_->engine->alt_stack);
    } else if (reference == symbols && target_->symbols != nullptr) {
        list = symbol_variables();
    } else if (reference == signature_checks) {
        list = signature_variables();
    } else if (reference >= first_opened && static_cast<std::size_t>(reference - first_opened) < opened_.size()) {
        for (const auto& [name, value] : opened_[static_cast<std::size_t>(reference - first_opened)])
            list.push_back(variable(name, value));
    } else {
        fail(request, "no variables with reference " + std::to_string(reference));
        return;
    }
    UniValue body = object();
    body.pushKV("variables", list);
    respond(request, body);
}

// Starts from the top for both configurationDone and restart, dropping the checks and status of an
// earlier run. running_ becomes true only after the session has started; a failed start goes
// straight to end_run(), so the client still gets its exited and terminated events.
void debug_adapter::begin_run()
{
    checks_.clear();
    opened_.clear();
    status_ = 0;
    const outcome started = target_->session->start();
    if (!started.ok) {
        output(target_->source.name + ": " + started.message, "stderr");
        end_run(false);
        return;
    }
    running_ = true;
    if (!started.message.empty())
        output(started.message, "console");
    // Without stopOnEntry the run goes on at once and may reach its end before this returns.
    if (stop_on_entry_)
        stopped("entry");
    else
        report(target_->session->continue_run(run_until::next_breakpoint), "breakpoint");
}

void debug_adapter::resume(const UniValue& request, const std::function<debug_outcome(debug_session&)>& run,
                           const char* reason)
{
    if (!running_) {
        fail(request, "no run is under way: 'restart' starts one");
        return;
    }
    // Sent before the run moves, so that the response precedes the stopped or exited event the
    // move causes.
    respond(request, UniValue());
    // Going on from a failure ends the run there.
    if (!target_->session->debugging()) {
        end_run(false);
        return;
    }
    report(run(*target_->session), reason);
}

// Unlike resume(), this does not ask whether the session is still debugging, so a failed run can
// be stepped back from as long as the session allows it.
void debug_adapter::step_back(const UniValue& request)
{
    if (!running_ || !target_->session->can_step_back()) {
        fail(request, "nothing to step back to");
        return;
    }
    respond(request, UniValue());
    target_->session->step_back();
    stopped("step");
}

// Signature checks are collected first, whatever the outcome, so they are there when the client
// asks for variables after the stop. pause_ is only read here; the pause request itself, next in
// the queue, clears it.
void debug_adapter::report(const debug_outcome& outcome, const char* reason)
{
    if (target_->spend != nullptr)
        for (noted_signature_check& check : target_->spend->take_noted_signature_checks())
            checks_.push_back(std::move(check));
    // A failure stops the run but does not end it: running_ stays true, so the client can look at
    // the stacks. The next resume() ends the run.
    if (!outcome.ok) {
        output(outcome.message, "stderr");
        stopped("exception", outcome.error);
        return;
    }
    if (outcome.ended) {
        if (outcome.open_conditional)
            output("Invalid OP_IF construction: an OP_IF is still open after the last line", "stderr");
        // Reaching the end with a conditional still open counts as a failed run.
        end_run(!outcome.open_conditional);
        return;
    }
    // A continue stopped by a pause, not a breakpoint.
    stopped(std::string_view(reason) == "breakpoint" && pause_ ? "pause" : reason);
}

// Emptying opened_ makes references start at 5 again, so those from an earlier stop must not be
// used after this event. Text is given only for a failure.
void debug_adapter::stopped(const char* reason, const std::string& text)
{
    opened_.clear();
    UniValue body = object();
    body.pushKV("reason", reason);
    body.pushKV("threadId", 1);
    body.pushKV("allThreadsStopped", true);
    if (!text.empty()) {
        body.pushKV("description", "Failed");
        body.pushKV("text", text);
    }
    event("stopped", body);
}

void debug_adapter::end_run(bool ran)
{
    if (ran)
        output("The run reached the end.", "console");
    // A spend's verdict outranks `ran`: a run that reached its end still exits with exit_failed
    // when the verdict did not succeed. Without a verdict, `ran` alone decides.
    if (target_->spend != nullptr && target_->spend->verdict()) {
        output(target_->spend->verdict()->text, "console");
        status_ = target_->spend->verdict()->succeeded ? exit_ok : exit_failed;
    } else {
        status_ = ran ? exit_ok : exit_failed;
    }
    // From here resume() and step_back() refuse and stack_trace() gives no frames, while target_
    // stays loaded for a restart. status_ keeps the exit code sent below.
    running_ = false;
    opened_.clear();
    UniValue exited = object();
    exited.pushKV("exitCode", status_);
    event("exited", exited);
    event("terminated", UniValue());
}
