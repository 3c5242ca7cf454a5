/*
 * Checks the debug adapter by the messages it sends back. The tests that run the tool queue framed
 * requests in a scripted_client, and run() hands them over in one go, so sequence numbers and
 * variable references must be settled before an answer is read; response_to and events then pick
 * the results out of the returned list. The framing test calls read_message on a string. The last
 * two tests hold a debug_adapter in the process and feed it one request at a time, as they must
 * act between its answers.
 */
#include "debug_adapter.h"
#include "debug_console.h"
#include "debug_target.h"
#include "framed_messages.h"
#include "run_tool.h"
#include "scratch_folder.h"

#include <tessel/environment_consent.h>

#include <univalue.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string data(const std::string& name)
{
    return std::string(TOOL_TEST_DATA) + "/" + name;
}

// A client that sends its requests all at once and reads what `tessel
// dap` answered when its input ended.
class scripted_client {
public:
    // Adds a request; its sequence number.
    int request(const std::string& command, const std::string& arguments = "{}")
    {
        // Counted up before use, so the first request is number 1. The number returned is the one
        // response_to looks for later.
        ++seq_;
        // `arguments` goes in as it stands, so the caller must pass finished JSON.
        input_ += framed("{\"seq\":" + std::to_string(seq_) + ",\"type\":\"request\",\"command\":\"" + command +
                         "\",\"arguments\":" + arguments + "}");
        return seq_;
    }
    // Adds bytes without framing them or using up a sequence number, for input that is no proper
    // request.
    void raw(const std::string& text) { input_ += text; }

    // Runs the adapter over the requests; the messages it wrote, in order.
    std::vector<UniValue> run()
    {
        // All requests are the tool's standard input, and its end closes the session. Nothing has
        // run before this point.
        const tool_run o = tessel({"dap"}, input_);
        status = o.status;
        return messages_in(o.out);
    }
    // The tool's exit status, -1 until run() has been called.
    int status = -1;

private:
    std::string input_;
    int seq_ = 0;
};

// The result refers into `messages`, so the caller has to keep that vector alive while using it.
const UniValue& response_to(const std::vector<UniValue>& messages, int seq)
{
    for (const UniValue& m : messages)
        if (m["type"].get_str() == "response" && m["request_seq"].get_int() == seq)
            return m;
    // Static, so that the reference stays valid after the return. The test is marked as failed but
    // goes on with a null value.
    static const UniValue none;
    ADD_FAILURE() << "no response to request " << seq;
    return none;
}

// One entry for each event of that name, in order. Numbers come as their digits, so exit code 0 is
// "0", and an event without the field gives an empty string, which lets a caller count events by
// asking for any field.
std::vector<std::string> events(const std::vector<UniValue>& messages, const std::string& name,
                                const std::string& field)
{
    std::vector<std::string> found;
    for (const UniValue& m : messages)
        if (m["type"].get_str() == "event" && m["event"].get_str() == name)
            found.push_back(m["body"][field].getValStr());
    return found;
}

std::string launch_arguments(const std::string& program, bool stop_on_entry)
{
    UniValue a(UniValue::VOBJ);
    a.pushKV("program", program);
    a.pushKV("stopOnEntry", stop_on_entry);
    return a.write();
}

std::string breakpoint_arguments(const std::string& path, const std::vector<int>& lines)
{
    UniValue source(UniValue::VOBJ), marks(UniValue::VARR), a(UniValue::VOBJ);
    source.pushKV("path", path);
    for (const int line : lines) {
        UniValue mark(UniValue::VOBJ);
        mark.pushKV("line", line);
        marks.push_back(mark);
    }
    a.pushKV("source", source);
    a.pushKV("breakpoints", marks);
    return a.write();
}

// The references used in these tests: 1 is the main stack, 2 the alt stack, 3 the named variables
// of a .tsl program and 4 the signature checks. 5 is the first value that opens into parts.
std::string variables_of(int reference)
{
    return "{\"variablesReference\":" + std::to_string(reference) + "}";
}

// "LABEL:" and the values of a variables response, as tessel debug prints
// a stack; each value after its variable's name and "=" when `names` has
// one for its place.
std::string stack_line(const std::string& label, const UniValue& response, const std::vector<std::string>& names = {})
{
    std::string line = label + ":";
    const UniValue& list = response["body"]["variables"];
    // Names are matched by place, and values past the end of `names` are printed bare. With names
    // {"a"} and two values x and y the line is "altstack: a=x y".
    for (std::size_t i = 0; i < list.size(); ++i)
        line += " " + (i < names.size() ? names[i] + "=" : "") + list[i]["value"].get_str();
    return line;
}

std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    // The prefix must be at the very start of a line, so "stack:" does not pick up the "altstack:"
    // lines.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix))
            found.push_back(line);
    return found;
}

}  // namespace

// At every stop the adapter's stacks are those `tessel debug` prints after
// the same commands on the same document: both drive one session.
TEST(tessel_dap, stacks_at_each_stop_equal_tessel_debug)
{
    // There is one reason for each command, except that a last "continue" which runs to the end
    // causes no stop and so has none: "sum.script" has four commands and three reasons.
    const struct {
        std::string file;
        std::vector<std::string> commands;  // next, stepIn, stepBack, continue
        std::vector<std::string> reasons;   // of the stops after the entry
    } cases[] = {
        // A failure on line 2, reached by lines and by operations.
        {"debug.script", {"stepIn", "next", "stepBack", "next", "stepIn", "stepIn", "stepIn"},
         {"step", "step", "step", "step", "step", "step", "exception"}},
        // The saved breakpoint (line 2) stops a continue; then to the end.
        {"sum.script", {"continue", "stepIn", "next", "continue"}, {"breakpoint", "step", "step"}},
        // Statements and elements; the variables by name.
        {"sample.tsl", {"next", "stepIn", "next", "stepBack", "continue"}, {"step", "step", "step", "step"}},
    };
    // The debugger's own word for each adapter request. A command added to a case needs an entry
    // here, or at() throws.
    const std::map<std::string, std::string> console_command = {
        {"next", "s"}, {"stepIn", "si"}, {"stepBack", "back"}, {"continue", "c"}};
    for (const auto& c : cases) {
        const bool tessel_program = c.file.ends_with(".tsl");
        scripted_client client;
        client.request("initialize");
        client.request("launch", launch_arguments(data(c.file), true));
        client.request("configurationDone");
        std::vector<std::vector<int>> asked;  // the variables requests at each stop
        // Queues the requests for the stacks of the current stop and keeps their sequence numbers,
        // since the answers exist only after run(). It is called once for the entry and once after
        // each command, so a case of four commands has five sets to compare, the last of them
        // taken where the run ended.
        const auto ask = [&] {
            asked.push_back({client.request("variables", variables_of(1)), client.request("variables", variables_of(2))});
            if (tessel_program)
                asked.back().push_back(client.request("variables", variables_of(3)));
        };
        ask();
        std::string commands;
        for (const std::string& command : c.commands) {
            client.request(command);
            ask();
            commands += console_command.at(command) + "\n";
        }
        // The adapter handles the queue in order, so each pair of variables requests sees the
        // state left by the command before it.
        const std::vector<UniValue> messages = client.run();

        std::vector<std::string> main, alt;
        for (const std::vector<int>& stop : asked) {
            main.push_back(stack_line("stack", response_to(messages, stop[0])));
            // The debugger prints the alt stack of a .tsl program with variable names. The adapter
            // gives those names under a separate reference, so they are joined to the values by
            // position here.
            std::vector<std::string> names;
            if (tessel_program)
                for (const UniValue& v : response_to(messages, stop[2])["body"]["variables"].getValues())
                    names.push_back(v["name"].get_str());
            alt.push_back(stack_line("altstack", response_to(messages, stop[1]), names));
        }
        // The same steps go to `tessel debug` as lines of input, and the stack lines it prints are
        // the expected result for both comparisons.
        const tool_run console = tessel({"debug", data(c.file)}, commands);
        EXPECT_EQ(main, lines_starting(console.out, "stack:")) << c.file;
        EXPECT_EQ(alt, lines_starting(console.out, "altstack:")) << c.file;

        std::vector<std::string> reasons = c.reasons;
        // Each launch asks to stop on entry, which puts this stop before those the commands cause.
        reasons.insert(reasons.begin(), "entry");
        EXPECT_EQ(events(messages, "stopped", "reason"), reasons) << c.file;
        // A run that reached its end exits with tessel debug's status.
        if (c.commands.back() == "continue") {
            EXPECT_EQ(events(messages, "exited", "exitCode"), std::vector<std::string>{"0"}) << c.file;
            // Asks for a field just to count: the run must end exactly once, whatever the event
            // carries.
            EXPECT_EQ(events(messages, "terminated", "restart").size(), 1u) << c.file;
            EXPECT_EQ(events(messages, "output", "output").back(), "The run reached the end.\n") << c.file;
        }
    }
}

TEST(tessel_dap, breakpoints_frames_and_the_exception_stop)
{
    scripted_client client;
    const int init = client.request("initialize", "{\"linesStartAt1\":true}");
    // No stop on entry, so the run starts at configurationDone and goes on until a breakpoint or a
    // failure halts it.
    client.request("launch", launch_arguments(data("debug.script"), false));
    // The client's breakpoints replace those saved in the file (line 2);
    // a line past the end is refused.
    const int marks = client.request("setBreakpoints", breakpoint_arguments(data("debug.script"), {3, 9}));
    // Breakpoints in a file that is not the launched program are answered as unverified, and must
    // not disturb the ones set for it above.
    const int other = client.request("setBreakpoints", breakpoint_arguments(data("sum.script"), {1}));
    client.request("configurationDone");
    const int trace = client.request("stackTrace", "{\"threadId\":1}");
    const int scopes = client.request("scopes", "{\"frameId\":1}");
    const int next = client.request("next");
    client.request("stackTrace", "{\"threadId\":1}");
    client.request("disconnect");
    const std::vector<UniValue> messages = client.run();

    const UniValue& capabilities = response_to(messages, init)["body"];
    for (const char* name : {"supportsStepBack", "supportsConfigurationDoneRequest", "supportsRestartRequest",
                             "supportsSteppingGranularity"})
        EXPECT_TRUE(capabilities[name].isTrue()) << name;
    EXPECT_EQ(response_to(messages, marks)["body"]["breakpoints"].write(),
              R"([{"line":3,"verified":true},{"line":9,"verified":false,"message":"no line 9: the file has 3"}])");
    EXPECT_EQ(response_to(messages, other)["body"]["breakpoints"][0]["verified"].write(), "false");

    // Not stopped at line 2 any more, the run fails there with the
    // interpreter's message.
    const std::vector<std::string> texts = events(messages, "stopped", "text");
    EXPECT_EQ(events(messages, "stopped", "reason"), std::vector<std::string>{"exception"});
    EXPECT_EQ(texts, std::vector<std::string>{"Script failed an OP_EQUALVERIFY operation"});
    const UniValue& frame = response_to(messages, trace)["body"]["stackFrames"][0];
    EXPECT_EQ(frame["line"].get_int(), 2);
    // The client gets an absolute, normalised path, whatever form the launch request used.
    EXPECT_EQ(frame["source"]["path"].get_str(), std::filesystem::absolute(data("debug.script")).lexically_normal());
    std::vector<std::string> names;
    for (const UniValue& scope : response_to(messages, scopes)["body"]["scopes"].getValues())
        names.push_back(scope["name"].get_str());
    EXPECT_EQ(names, (std::vector<std::string>{"Main stack", "Alt stack"}));

    // Going on from the failure ends the run, failed.
    EXPECT_TRUE(response_to(messages, next)["success"].isTrue());
    // The failed script shows twice: as the exit code in the event and as the exit status of the
    // tool itself.
    EXPECT_EQ(events(messages, "exited", "exitCode"), std::vector<std::string>{"1"});
    EXPECT_EQ(client.status, 1);
}

TEST(tessel_dap, a_tied_spend_shows_each_script_file_and_its_signature_checks)
{
    const std::string spends = std::string(EXAMPLES_DIR) + "/spends/";
    scripted_client client;
    client.request("initialize");
    client.request("launch", launch_arguments(spends + "first-payment.spend", true));
    client.request("configurationDone");
    const int scopes = client.request("scopes", "{\"frameId\":1}");
    // Two steps take the run out of the unlocking script, so that the stack trace asked for next
    // names the locking script's file.
    client.request("next");
    client.request("next");
    const int locking = client.request("stackTrace", "{\"threadId\":1}");
    client.request("continue");
    // Asked after the continue, when the run is over: the list of signature checks has to be
    // readable even then.
    const int checks = client.request("variables", variables_of(4));
    const int parts = client.request("variables", variables_of(5));
    const std::vector<UniValue> messages = client.run();

    EXPECT_EQ(response_to(messages, scopes)["body"]["scopes"][2]["name"].get_str(), "Signature checks");
    const UniValue& frame = response_to(messages, locking)["body"]["stackFrames"][0];
    EXPECT_EQ(frame["source"]["name"].get_str(), "first-payment.locking.script");
    EXPECT_EQ(frame["line"].get_int(), 1);
    // The check carries reference 5, which the request for its parts above had to assume before
    // this answer was known.
    EXPECT_EQ(response_to(messages, checks)["body"]["variables"].write(),
              R"j([{"name":"check 1","value":"verified, hash type ALL (0x01)","variablesReference":5}])j");
    const UniValue& check = response_to(messages, parts)["body"]["variables"];
    EXPECT_EQ(check[1]["name"].get_str(), "digest");
    EXPECT_EQ(check[1]["value"].get_str(), "19cb0b22bacd576d574d8df3f8807d29f1ad45424925639d1e10105f14c6057a");
    EXPECT_EQ(check[3]["value"].get_str(), "verified");
    EXPECT_EQ(events(messages, "output", "output").back(), "Spend succeeded\n");
    EXPECT_EQ(events(messages, "exited", "exitCode"), std::vector<std::string>{"0"});
}

TEST(tessel_dap, long_elements_open_to_their_bytes)
{
    const scratch_folder scratch;
    const std::string path = (scratch / "long.script").string();
    // The stream is a temporary that closes at the end of the statement, so the script is on disk
    // before the adapter opens it. It holds one quoted text of 40 characters.
    std::ofstream(path) << "'" << std::string(40, 'D') << "'\n";
    scripted_client client;
    client.request("launch", launch_arguments(path, true));
    client.request("configurationDone");
    client.request("next");
    const int stack = client.request("variables", variables_of(1));
    // Reference 5 is assumed here and confirmed below, where the stack's top element must carry
    // that number.
    const int bytes = client.request("variables", variables_of(5));
    const std::vector<UniValue> messages = client.run();
    const UniValue& element = response_to(messages, stack)["body"]["variables"][0];
    EXPECT_EQ(element["variablesReference"].get_int(), 5);
    // 'D' is the byte 0x44, so 40 of them read as 80 times the digit 4 in hex.
    EXPECT_EQ(response_to(messages, bytes)["body"]["variables"].write(),
              "[{\"name\":\"size\",\"value\":\"40 bytes\",\"variablesReference\":0},{\"name\":\"hex\",\"value\":\"" +
                  std::string(80, '4') + "\",\"variablesReference\":0},{\"name\":\"text\",\"value\":\"" +
                  std::string(40, 'D') + "\",\"variablesReference\":0}]");
}

// Nothing a client sends ends the adapter: each bad message gets an error
// response, and the next request is answered.
TEST(tessel_dap, bad_input_is_answered_and_survived)
{
    // Three broken messages come first, then four requests that must fail and one that must
    // succeed. They all go through a single run, so an adapter that gave up at any of them would
    // leave the later ones unanswered.
    scripted_client client;
    client.raw(framed("{not json"));
    client.raw("Content-Length: many\r\n\r\n");
    client.raw(framed("[1,2]"));
    const int unknown = client.request("fly");
    const int missing = client.request("launch", launch_arguments(data("missing.script"), true));
    const int early = client.request("next");
    const int wrong = client.request("launch", "{\"program\":7}");
    const int threads = client.request("threads");
    const std::vector<UniValue> messages = client.run();

    std::vector<std::string> failures;
    // The raw messages have no sequence number to look up, so their errors are found by order:
    // they are the first three of the seven failures, and the other four belong to the requests
    // after them.
    for (const UniValue& m : messages)
        if (m["type"].get_str() == "response" && m["success"].isFalse())
            failures.push_back(m["message"].get_str());
    ASSERT_EQ(failures.size(), 7u);
    EXPECT_EQ(failures[0], "the message is not a JSON object");
    EXPECT_EQ(failures[1], "a Content-Length that is not a number");
    EXPECT_EQ(failures[2], "the message is not a JSON object");
    EXPECT_EQ(response_to(messages, unknown)["message"].get_str(), "unknown request 'fly'");
    EXPECT_TRUE(response_to(messages, missing)["message"].get_str().starts_with(data("missing.script") + ": "));
    EXPECT_EQ(response_to(messages, early)["message"].get_str(), "'next' needs a program: launch one first");
    EXPECT_TRUE(response_to(messages, wrong)["message"].get_str().starts_with("launch needs 'program'"));
    EXPECT_EQ(response_to(messages, threads)["body"]["threads"].size(), 1u);
}

TEST(tessel_dap, framing_skips_a_refused_body_and_reads_on)
{
    // Three messages against a limit of 10 bytes: a body of 20, a valid one with an extra header
    // and a lower-case length header, and one that promises 5 bytes but holds 2.
    std::istringstream in(framed(std::string(20, 'x')) + "Content-Type: x\r\ncontent-length: 2\r\n\r\n{}" +
                          "Content-Length: 5\r\n\r\n{}");
    const auto big = read_message(in, 10);
    ASSERT_TRUE(big);
    // A refused message still comes back as a value with `ok` false, which differs from the empty
    // result at the end of input. Its 20 bytes must be passed over, or the next read would start
    // among them.
    EXPECT_FALSE(big->ok);
    const auto next = read_message(in, 10);
    ASSERT_TRUE(next && next->ok);
    EXPECT_EQ(next->body, "{}");
    EXPECT_FALSE(read_message(in, 10)) << "a body cut short by the end";
}

// A pause asked for while a continue runs stops it between two lines.
TEST(tessel_dap, pause_stops_a_long_continue)
{
    const scratch_folder scratch;
    const std::string path = (scratch / "long.script").string();
    // Each line pushes a number and drops it, so the stack stays small while there are plenty of
    // lines to stop between.
    std::ofstream file(path);
    for (int i = 0; i < 3000; ++i)
        file << "100000 OP_DROP\n";
    // The stream lives until the end of the test, so it has to be closed here for the whole script
    // to be on disk when the adapter reads it.
    file.close();
    std::vector<UniValue> sent;
    debug_adapter adapter([&sent](const UniValue& m) { sent.push_back(m); }, environment_consent());
    // The second text is wrapped in std::string because the loop's list needs elements of one
    // type, and the first is a std::string built by concatenation.
    for (const std::string& request :
         {"{\"seq\":1,\"type\":\"request\",\"command\":\"launch\",\"arguments\":" + launch_arguments(path, true) + "}",
          std::string(R"({"seq":2,"type":"request","command":"configurationDone"})")})
        ASSERT_TRUE(adapter.handle(request));
    // Asking before the continue makes the outcome certain without a second thread: the request is
    // waiting when the run starts, and stops it.
    adapter.request_pause();
    adapter.handle(R"({"seq":3,"type":"request","command":"continue"})");
    ASSERT_EQ(sent.back()["event"].get_str(), "stopped");
    EXPECT_EQ(sent.back()["body"]["reason"].get_str(), "pause");
    sent.clear();
    // A pause request that arrives while the run is already stopped must not linger and halt the
    // next continue.
    adapter.handle(R"({"seq":4,"type":"request","command":"pause"})");
    adapter.handle(R"({"seq":5,"type":"request","command":"continue"})");
    EXPECT_EQ(sent.back()["event"].get_str(), "terminated") << "no longer paused, it runs to the end";
}

// Restart reads the program again, so an edit shows, and keeps the
// breakpoints the client set; terminate ends the run.
TEST(tessel_dap, restart_reads_the_program_again_with_the_same_breakpoints)
{
    const scratch_folder scratch;
    const std::string path = (scratch / "edited.script").string();
    std::ofstream(path) << "1\n2\n3\n";
    std::vector<UniValue> sent;
    debug_adapter adapter([&sent](const UniValue& m) { sent.push_back(m); }, environment_consent());
    int seq = 0;
    // handle() has sent its messages by the time it returns, so after each send the last element
    // of `sent` is the newest answer or event.
    const auto send = [&](const std::string& command, const std::string& arguments = "{}") {
        adapter.handle("{\"seq\":" + std::to_string(++seq) + ",\"type\":\"request\",\"command\":\"" + command +
                       "\",\"arguments\":" + arguments + "}");
    };
    // Relies on the variables response being the last message sent; nothing may come between the
    // request and reading it.
    const auto main_stack = [&] {
        send("variables", variables_of(1));
        return stack_line("stack", sent.back());
    };
    send("launch", launch_arguments(path, false));
    // Set after the launch and before configurationDone, which starts the run; otherwise the run
    // would be over before the breakpoint existed.
    send("setBreakpoints", breakpoint_arguments(path, {3}));
    send("configurationDone");
    EXPECT_EQ(sent.back()["body"]["reason"].get_str(), "breakpoint");
    EXPECT_EQ(main_stack(), "stack: {0x01} (1) {0x02} (2)");

    // Opening the stream truncates the file, so the new script replaces the old one. Its values
    // differ on each line, so the stack shows which version ran.
    std::ofstream(path) << "7\n8\n9\n";
    send("restart");
    EXPECT_EQ(sent.back()["body"]["reason"].get_str(), "breakpoint");
    EXPECT_EQ(main_stack(), "stack: {0x07} (7) {0x08} (8)");

    // Ending the run does not unload the program: the error for the next step points to 'restart',
    // not to a new launch.
    send("terminate");
    EXPECT_EQ(sent.back()["event"].get_str(), "terminated");
    send("next");
    EXPECT_EQ(sent.back()["message"].get_str(), "no run is under way: 'restart' starts one");
}
