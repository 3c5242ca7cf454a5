#pragma once

#include "base/outcome.h"
#include "debugger/spend_session.h"

#include <tessel/environment_consent.h>

#include <univalue.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct debug_target;
struct debug_outcome;

// The requests of the Debug Adapter Protocol, carried out on the debug
// sessions `tessel debug` drives: a launch reads the document as `tessel
// debug` reads it, and every step, continue and step back is the session's
// own. One thread, the program's; the client may be told to pause from
// another (request_pause), which stops a long continue between two lines.
class debug_adapter {
public:
    // `send` writes one message (a response or an event) to the client.
    debug_adapter(std::function<void(const UniValue&)> send, environment_consent consent);
    ~debug_adapter();
    debug_adapter(const debug_adapter&) = delete;
    debug_adapter& operator=(const debug_adapter&) = delete;

    // Carries out the message `body` (the JSON of a request). Anything
    // else, an unknown request or one that fails gets an error response.
    // False once the client disconnected.
    bool handle(std::string_view body);
    // Answers a message the framing refused with an error response.
    void refuse(const std::string& why);
    // Asks a continue under way to stop before its next line; safe to call
    // from any thread.
    void request_pause() { pause_ = true; }

    // The exit status of the run that ended last, as `tessel run` gives it
    // (0 while none has).
    int exit_status() const { return status_; }

private:
    // What a variable that opens shows: its children, each a name and a
    // value.
    using children = std::vector<std::pair<std::string, std::string>>;

    void dispatch(const std::string& command, const UniValue& arguments, const UniValue& request);
    // A response to `request` (whatever it holds) without its body.
    UniValue response(const UniValue& request, bool success);
    void respond(const UniValue& request, const UniValue& body);
    void fail(const UniValue& request, const std::string& message);
    void event(const std::string& name, const UniValue& body);
    void output(const std::string& text, const char* category);

    // Reads the program the launch arguments name into a new target, which
    // replaces the old one.
    outcome load(const UniValue& arguments);
    void launch(const UniValue& arguments, const UniValue& request);
    // Reads the program again and starts a new run on it.
    void restart(const UniValue& arguments, const UniValue& request);
    void set_breakpoints(const UniValue& arguments, const UniValue& request);
    void stack_trace(const UniValue& request);
    void scopes(const UniValue& request);
    void variables(const UniValue& arguments, const UniValue& request);
    // next, stepIn, continue: `run` moves the session, and the client hears
    // where it stopped or how the run ended.
    void resume(const UniValue& request, const std::function<debug_outcome(debug_session&)>& run,
                const char* reason);
    void step_back(const UniValue& request);

    // Starts a run at the first line and stops there (stopOnEntry) or
    // continues.
    void begin_run();
    // Tells the client what a command ended with.
    void report(const debug_outcome& outcome, const char* reason);
    void stopped(const char* reason, const std::string& text = {});
    // The run is over: its end message (when it `ran` to its end with
    // success) and verdict, then exited with the tool's status, and
    // terminated.
    void end_run(bool ran);
    // The frame's file and its line (from 1) for line `line` of the target.
    std::pair<std::string, int> place_of(int line) const;
    // The variables of a stack, each element's readings; a long element
    // opens to its bytes.
    UniValue stack_variables(const std::vector<std::vector<unsigned char>>& stack);
    UniValue symbol_variables();
    UniValue signature_variables();
    int opens_to(children items);
    int line_number(int line) const { return line + (lines_from_1_ ? 1 : 0); }

    std::function<void(const UniValue&)> send_;
    environment_consent consent_;
    std::int64_t seq_ = 0;
    bool lines_from_1_ = true;

    std::unique_ptr<debug_target> target_;
    // The files of the target, absolute: the program, or a spend's
    // unlocking and locking scripts.
    std::vector<std::string> files_;
    bool stop_on_entry_ = false;
    // The arguments of the launch, which a restart without its own reuses.
    UniValue launched_with_;
    // A run is under way: started and not yet ended (it may stand at a
    // failure, where Step Back returns into it).
    bool running_ = false;
    std::vector<noted_signature_check> checks_;
    // What the variables that open show while the run stands where it
    // stopped; their references follow the scopes'.
    std::vector<children> opened_;
    std::atomic<bool> pause_ = false;
    int status_ = 0;
};
