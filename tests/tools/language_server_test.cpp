/*
 * Runs `tessel lsp` on whole scripted sessions and checks what it writes back. An lsp_client
 * gathers framed requests and notifications in one string, and run() hands them to the tool at
 * once and parses its output into messages. So a test queues its whole session first, keeps the
 * ids that request() returns, and after run() looks up answers with reply() or reads the published
 * problems with diagnostics(). The small builders shape the parameters of the protocol's methods.
 * The last test needs no server and calls uri_path directly.
 */
#include "framed_messages.h"
#include "language_server.h"
#include "run_tool.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A client that sends its messages at once and reads what `tessel lsp`
// answered.
class lsp_client {
public:
    // Adds a request; its id.
    int request(const std::string& method, const UniValue& params)
    {
        UniValue m(UniValue::VOBJ);
        m.pushKV("jsonrpc", "2.0");
        // Incremented before use, so ids start at 1 and the id returned below is the one just
        // sent.
        m.pushKV("id", ++id_);
        m.pushKV("method", method);
        m.pushKV("params", params);
        input_ += framed(m.write());
        return id_;
    }
    // Without an id the message is a notification in JSON-RPC, which gets no reply; nothing is
    // returned to look up.
    void notify(const std::string& method, const UniValue& params)
    {
        UniValue m(UniValue::VOBJ);
        m.pushKV("jsonrpc", "2.0");
        m.pushKV("method", method);
        m.pushKV("params", params);
        input_ += framed(m.write());
    }
    // Appended as it stands, so a test can send a broken body or header; a caller that wants valid
    // framing adds it with framed().
    void raw(const std::string& text) { input_ += text; }

    // The input is not cleared, so a second call would send the whole session again to a new
    // process.
    std::vector<UniValue> run()
    {
        const tool_run o = tessel({"lsp"}, input_);
        status = o.status;
        return messages_in(o.out);
    }
    // Stays -1 until run() has been called, so it cannot be taken for the 0 or 1 the tests expect.
    int status = -1;

private:
    std::string input_;
    int id_ = 0;
};

// The language id is the same for scripts, spends and programs, so the differing results the tests
// expect cannot come from it.
UniValue document(const std::string& uri, const std::string& text = "", bool with_text = false)
{
    UniValue d(UniValue::VOBJ);
    d.pushKV("uri", uri);
    if (with_text) {
        d.pushKV("languageId", "tessel");
        d.pushKV("version", 1);
        d.pushKV("text", text);
    }
    return d;
}

UniValue opened(const std::string& uri, const std::string& text)
{
    UniValue p(UniValue::VOBJ);
    p.pushKV("textDocument", document(uri, text, true));
    return p;
}

// A change with no range replaces the whole text, which fits the full synchronisation the server
// announces as kind 1.
UniValue changed(const std::string& uri, const std::string& text)
{
    UniValue change(UniValue::VOBJ), changes(UniValue::VARR), p(UniValue::VOBJ);
    change.pushKV("text", text);
    changes.push_back(change);
    p.pushKV("textDocument", document(uri));
    p.pushKV("contentChanges", changes);
    return p;
}

// Lines and characters count from 0, as the protocol has them.
UniValue at(const std::string& uri, int line, int character)
{
    UniValue position(UniValue::VOBJ), p(UniValue::VOBJ);
    position.pushKV("line", line);
    position.pushKV("character", character);
    p.pushKV("textDocument", document(uri));
    p.pushKV("position", position);
    return p;
}

const UniValue& reply(const std::vector<UniValue>& messages, int id)
{
    // The isNum test comes first because notifications have no id and an answer to unreadable JSON
    // cannot carry a request's number; get_int throws on a value that is not a number.
    for (const UniValue& m : messages)
        if (m["id"].isNum() && m["id"].get_int() == id)
            return m;
    // Static, so the reference outlives the call. Indexing it gives null again, which would
    // satisfy an isNull check; the recorded failure is what makes the test fail then. A found
    // reply points into `messages`, which must outlive it.
    static const UniValue none;
    ADD_FAILURE() << "no reply to " << id;
    return none;
}

// Each publishDiagnostics as "URI-NAME: [RANGE MESSAGE]...".
std::vector<std::string> diagnostics(const std::vector<UniValue>& messages)
{
    std::vector<std::string> published;
    for (const UniValue& m : messages) {
        // getValStr gives an empty string for replies, which have no method, where get_str would
        // throw.
        if (m["method"].getValStr() != "textDocument/publishDiagnostics")
            continue;
        const std::string uri = m["params"]["uri"].get_str();
        std::string text = uri.substr(uri.rfind('/') + 1) + ":";
        for (const UniValue& d : m["params"]["diagnostics"].getValues())
            text += " [" + d["range"]["start"]["line"].getValStr() + ":" + d["range"]["start"]["character"].getValStr() +
                    "-" + d["range"]["end"]["character"].getValStr() + " " + d["severity"].getValStr() + " " +
                    d["message"].get_str() + "]";
        published.push_back(text);
    }
    return published;
}

}  // namespace

TEST(tessel_lsp, publishes_problems_as_documents_open_and_change)
{
    const scratch_folder scratch;
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the server looks for it.
    std::ofstream(scratch / "lock.script") << "OP_1\n";
    const std::string folder = "file://" + scratch.path().string() + "/";
    lsp_client client;
    const int init = client.request("initialize", UniValue(UniValue::VOBJ));
    client.notify("initialized", UniValue(UniValue::VOBJ));
    // The column counts UTF-16 units: "é" is one.
    client.notify("textDocument/didOpen", opened(folder + "a.script", "'é' FOO\n"));
    // Replaces the whole text: the error for FOO gives way to a warning on the second line, whose
    // 10 characters are the range 0-10.
    client.notify("textDocument/didChange", changed(folder + "a.script", "'é' OP_DUP\nOP_1 OP_IF\n"));
    client.notify("textDocument/didOpen", opened(folder + "p.tsl", "n = 1;\nm = n +;\n"));
    // The first name has no file in the scratch folder and the second has, so one problem is
    // expected.
    client.notify("textDocument/didOpen", opened(folder + "s.spend", "un%lock.script\nlock.script\n"));
    // Closing must publish an empty list, the final "p.tsl:" below, or the client would go on
    // showing the old problem.
    client.notify("textDocument/didClose", opened(folder + "p.tsl", ""));
    // Shutdown before exit is what makes the status 0.
    const int down = client.request("shutdown", UniValue());
    client.notify("exit", UniValue());
    const std::vector<UniValue> messages = client.run();

    const UniValue& capabilities = reply(messages, init)["result"]["capabilities"];
    EXPECT_EQ(capabilities["textDocumentSync"].get_int(), 1);
    EXPECT_TRUE(capabilities["hoverProvider"].isTrue());
    // The order matters too: one entry for each open, change and close, as they were sent.
    EXPECT_EQ(diagnostics(messages),
              (std::vector<std::string>{
                  "a.script: [0:4-7 1 Error parsing script: 'é' FOO]",
                  "a.script: [1:0-10 2 Invalid OP_IF construction: this OP_IF is still open after the last line]",
                  "p.tsl: [1:0-8 1 Parsing error. Unexpected token: type=_std, value=';']",
                  "s.spend: [0:0-14 1 'un%lock.script' does not exist]",
                  "p.tsl:",
              }));
    EXPECT_TRUE(reply(messages, down)["result"].isNull());
    EXPECT_EQ(client.status, 0);
}

TEST(tessel_lsp, hover_completion_symbols_and_definition)
{
    lsp_client client;
    client.notify("textDocument/didOpen", opened("file:///x/a.script", "1 OP_CHECKSIG 'hi'"));
    client.notify("textDocument/didOpen", opened("file:///x/p.tsl", "total = 3;\nx = SHA256(total);\n"));
    // In this line OP_CHECKSIG takes columns 2 to 12, so 5 falls inside it; 15 falls inside 'hi',
    // and 1 is the space after the first word, where null is expected.
    const int opcode = client.request("textDocument/hover", at("file:///x/a.script", 0, 5));
    const int push = client.request("textDocument/hover", at("file:///x/a.script", 0, 15));
    const int nothing = client.request("textDocument/hover", at("file:///x/a.script", 0, 1));
    const int builtin = client.request("textDocument/hover", at("file:///x/p.tsl", 1, 6));
    const int variable = client.request("textDocument/hover", at("file:///x/p.tsl", 1, 12));
    const int script_words = client.request("textDocument/completion", at("file:///x/a.script", 0, 0));
    const int tessel_words = client.request("textDocument/completion", at("file:///x/p.tsl", 1, 0));
    UniValue file(UniValue::VOBJ);
    file.pushKV("textDocument", document("file:///x/p.tsl"));
    const int symbols = client.request("textDocument/documentSymbol", file);
    const int definition = client.request("textDocument/definition", at("file:///x/p.tsl", 1, 14));
    // Three lines have spaces to spare, but one edit is expected, for the first. Its range ends at
    // character 4, before the carriage return, so the line ending is kept.
    client.notify("textDocument/didOpen", opened("file:///x/f.script", "1  2\r\nOP_ADD\nx  FOO\nBreakpoints\n0  \n"));
    UniValue script(UniValue::VOBJ);
    script.pushKV("textDocument", document("file:///x/f.script"));
    const int layout = client.request("textDocument/formatting", script);
    const std::vector<UniValue> messages = client.run();

    EXPECT_EQ(reply(messages, opcode)["result"]["contents"]["value"].get_str(),
              "OP_CHECKSIG (0xac): sig key -> 1 when sig verifies with key, else 0");
    EXPECT_EQ(reply(messages, opcode)["result"]["range"].write(),
              R"({"start":{"line":0,"character":2},"end":{"line":0,"character":13}})");
    // The number reads the bytes with the lowest first: 0x68 + 0x69 * 256 = 104 + 26880 = 26984.
    EXPECT_EQ(reply(messages, push)["result"]["contents"]["value"].get_str(),
              "push of 2 bytes: hex 6869, number 26984, text \"hi\"");
    EXPECT_TRUE(reply(messages, nothing)["result"].isNull());
    EXPECT_EQ(reply(messages, builtin)["result"]["contents"]["value"].get_str(),
              "function SHA256: compiles to OP_SHA256 (0xa8), 1 argument");
    EXPECT_EQ(reply(messages, variable)["result"]["contents"]["value"].get_str(),
              "variable total: alternate-stack slot 0 (from the bottom), first assigned on line 1");

    // Pairs each label with its completion kind, where the protocol's 3 is a function, 6 a
    // variable and 14 a keyword.
    const auto labels = [&](int id) {
        std::set<std::string> found;
        for (const UniValue& item : reply(messages, id)["result"].getValues())
            found.insert(item["label"].get_str() + "/" + item["kind"].getValStr());
        return found;
    };
    // Opcodes are offered both with and without the OP_ prefix.
    EXPECT_TRUE(labels(script_words).contains("OP_CHECKSIG/14") && labels(script_words).contains("CHECKSIG/14"));
    const std::set<std::string> tessel = labels(tessel_words);
    for (const char* word : {"if/14", "tos/14", "SHA256/3", "Verify/3", "total/6", "x/6"})
        EXPECT_TRUE(tessel.contains(word)) << word;

    // Compared as text, so the order of the keys counts as well as the values.
    EXPECT_EQ(reply(messages, symbols)["result"].write(),
              R"([{"name":"total","detail":"slot 0","kind":13,"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":5}},"selectionRange":{"start":{"line":0,"character":0},"end":{"line":0,"character":5}}},{"name":"x","detail":"slot 1","kind":13,"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":1}},"selectionRange":{"start":{"line":1,"character":0},"end":{"line":1,"character":1}}}])");
    EXPECT_EQ(reply(messages, definition)["result"].write(),
              R"({"uri":"file:///x/p.tsl","range":{"start":{"line":0,"character":0},"end":{"line":0,"character":5}}})");
    // Only lines whose bytes stay the same; the breakpoints are no script.
    EXPECT_EQ(reply(messages, layout)["result"].write(),
              R"([{"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":4}},"newText":"1 2"}])");
    EXPECT_EQ(client.status, 1) << "the stream ended with no exit";
}

// Nothing a client sends ends the server but exit.
TEST(tessel_lsp, malformed_messages_are_answered_and_survived)
{
    lsp_client client;
    // The framing is right and only the JSON is broken, so the server can still find where the
    // next message starts.
    client.raw(framed("{oops"));
    const int unknown = client.request("workspace/fly", UniValue(UniValue::VOBJ));
    const int wrong = client.request("textDocument/hover", UniValue(UniValue::VOBJ));
    // Neither this nor the didOpen without parameters may be answered, which the count of five
    // below checks.
    client.notify("textDocument/unknownNotification", UniValue(UniValue::VOBJ));
    client.notify("textDocument/didOpen", UniValue(UniValue::VOBJ));
    // The document was never opened; a null result is expected, not an error.
    const int hover = client.request("textDocument/hover", at("file:///none.script", 0, 0));
    // A length above the bound: refused, and the body (cut short here)
    // skipped.
    client.raw("Content-Length: 99999999999\r\n\r\n{}");
    const std::vector<UniValue> messages = client.run();
    // Two errors for the raw messages and three replies to requests. ASSERT stops the test here on
    // another count, before messages[4] is read.
    ASSERT_EQ(messages.size(), 5u);
    // Found by position, since no request id belongs to this answer; -32700 is JSON-RPC's parse
    // error, -32601 an unknown method and -32602 wrong parameters.
    EXPECT_EQ(messages[0]["error"]["code"].get_int(), -32700);
    EXPECT_EQ(reply(messages, unknown)["error"]["code"].get_int(), -32601);
    EXPECT_EQ(reply(messages, wrong)["error"]["code"].get_int(), -32602);
    EXPECT_TRUE(reply(messages, hover)["result"].isNull());
    // The bound is 64 * 1024 * 1024 bytes.
    EXPECT_EQ(messages[4]["error"]["message"].get_str(), "a message larger than 67108864 bytes is refused");
}

TEST(tessel_lsp, file_uris_are_decoded_into_paths)
{
    // The scheme goes but the leading slash of the path stays, and an escaped slash (%2F) becomes
    // a plain one.
    EXPECT_EQ(uri_path("file:///home/a%20b/x%2Fy.script"), "/home/a b/x/y.script");
    // A URI of another scheme comes back unchanged.
    EXPECT_EQ(uri_path("untitled:1"), "untitled:1");
}
