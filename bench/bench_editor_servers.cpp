// The editors' servers at scale: the problems of a 10,000-line script
// published after a one-character change (tessel lsp), and a `next` round
// trip on a 100,000-line script (tessel dap), each through the protocol
// as a client would drive it.

#include "debug_adapter.h"
#include "language_server.h"
#include "message_framing.h"
#include "scratch_folder.h"

#include <tessel/environment_consent.h>

#include <univalue.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Lines that leave the stacks as they found them.
std::string script_text(int lines)
{
    static const char* const shapes[] = {
        "1 2 OP_ADD 3 OP_EQUALVERIFY",
        "'abc' OP_SIZE OP_NIP OP_DROP # size",
        "OP_1 OP_IF 0x0102 OP_DROP OP_ENDIF",
        "",
    };
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += shapes[i % 4];
        text += '\n';
    }
    return text;
}

std::string notification(const std::string& method, const UniValue& params)
{
    UniValue m(UniValue::VOBJ);
    m.pushKV("jsonrpc", "2.0");
    m.pushKV("method", method);
    m.pushKV("params", params);
    return m.write();
}

std::string document_change(const std::string& uri, const std::string& text, bool open)
{
    UniValue document(UniValue::VOBJ), params(UniValue::VOBJ);
    document.pushKV("uri", uri);
    if (open) {
        document.pushKV("text", text);
        params.pushKV("textDocument", document);
        return notification("textDocument/didOpen", params);
    }
    UniValue change(UniValue::VOBJ), changes(UniValue::VARR);
    change.pushKV("text", text);
    changes.push_back(change);
    params.pushKV("textDocument", document);
    params.pushKV("contentChanges", changes);
    return notification("textDocument/didChange", params);
}

// Each didChange carries the whole document, one character of it changed
// (a digit of line 5,000), and the server answers with its problems.
void BM_lsp_problems_after_one_character_change(benchmark::State& state)
{
    std::ostringstream out;
    language_server server([&out](const UniValue& m) { write_message(out, m.write()); });
    const std::string uri = "file:///bench/long.script";
    std::string text = script_text(10000);
    server.handle(document_change(uri, text, true));
    const std::size_t digit = text.find("1 2 OP_ADD", text.size() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        text[digit] = text[digit] == '1' ? '4' : '1';
        const std::string body = document_change(uri, text, false);
        out.str({});
        state.ResumeTiming();
        server.handle(body);
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_lsp_problems_after_one_character_change)->Unit(benchmark::kMillisecond);

std::string request(int seq, const std::string& command, const std::string& arguments = "{}")
{
    return "{\"seq\":" + std::to_string(seq) + ",\"type\":\"request\",\"command\":\"" + command +
           "\",\"arguments\":" + arguments + "}";
}

// An adapter stopped at the first line of a 100,000-line script.
struct stopped_adapter {
    stopped_adapter()
    {
        std::ofstream(path) << script_text(100000);
        UniValue launch(UniValue::VOBJ);
        launch.pushKV("program", path);
        launch.pushKV("stopOnEntry", true);
        adapter.handle(request(1, "launch", launch.write()));
        adapter.handle(request(2, "configurationDone"));
    }

    // Carries out `requests`; at the end of the run, starts a new one
    // (not timed).
    void round_trip(benchmark::State& state, const std::vector<std::string>& requests)
    {
        out.str({});
        for (const std::string& r : requests)
            adapter.handle(r);
        if (out.str().find("\"terminated\"") != std::string::npos) {
            state.PauseTiming();
            adapter.handle(request(4, "restart"));
            state.ResumeTiming();
        }
    }

    const scratch_folder scratch;
    const std::string path = (scratch / "long.script").string();
    std::ostringstream out;
    debug_adapter adapter{[this](const UniValue& m) { write_message(out, m.write()); }, environment_consent()};
};

// A `next` request and everything it is answered with: the response and
// the stopped event, framed, as the adapter writes them to its client.
void BM_dap_next_round_trip(benchmark::State& state)
{
    stopped_adapter stopped;
    const std::vector<std::string> next = {request(3, "next")};
    for (auto _ : state)
        stopped.round_trip(state, next);
}
BENCHMARK(BM_dap_next_round_trip)->Unit(benchmark::kMicrosecond);

// What an editor asks at each stop besides: the frame, the scopes and both
// stacks.
void BM_dap_next_and_stacks_round_trip(benchmark::State& state)
{
    stopped_adapter stopped;
    const std::vector<std::string> requests = {
        request(3, "next"), request(5, "stackTrace", R"({"threadId":1})"), request(6, "scopes", R"({"frameId":1})"),
        request(7, "variables", R"({"variablesReference":1})"), request(8, "variables", R"({"variablesReference":2})")};
    for (auto _ : state)
        stopped.round_trip(state, requests);
}
BENCHMARK(BM_dap_next_and_stacks_round_trip)->Unit(benchmark::kMicrosecond);

}  // namespace
