// The language server and the message framing on arbitrary input.
//
// The input is taken three ways: as the stream a client sends (framed
// messages, or not), as the body of one message, and as the text of a
// .script, a .tsl and a .spend document, which are opened and then asked
// for hover, completion, symbols, a definition and formatting at a place
// the input's first bytes choose. Checked on every input: nothing throws,
// every request gets exactly one answer, and every message the server
// writes is a JSON object. (Text that is not UTF-8 makes a message JSON
// cannot carry: its didOpen is answered as malformed, with no id.)
#include "fuzz_check.h"
#include "language_server.h"
#include "message_framing.h"

#include <univalue.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

std::string message(const std::string& method, const UniValue& params, int id)
{
    UniValue m(UniValue::VOBJ);
    m.pushKV("jsonrpc", "2.0");
    if (id != 0)
        m.pushKV("id", id);
    m.pushKV("method", method);
    m.pushKV("params", params);
    return m.write();
}

UniValue place(const std::string& uri, int line, int character)
{
    UniValue document(UniValue::VOBJ), position(UniValue::VOBJ), params(UniValue::VOBJ);
    document.pushKV("uri", uri);
    position.pushKV("line", line);
    position.pushKV("character", character);
    params.pushKV("textDocument", document);
    params.pushKV("position", position);
    return params;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int answers = 0;
    language_server server([&answers](const UniValue& m) {
        require(m.isObject(), "a message that is not an object");
        if (!m["id"].isNull())
            ++answers;
    });

    std::istringstream stream(text);
    for (int messages = 0; messages < 64; ++messages) {
        const auto read = read_message(stream, 1 << 16);
        if (!read)
            break;
        if (!read->ok)
            server.refuse(read->message);
        else if (!server.handle(read->body))
            break;
    }
    (void)server.handle(text);

    answers = 0;
    int asked = 0;
    const int line = size > 0 ? data[0] % 8 : 0, character = size > 1 ? data[1] % 64 : 0;
    for (const char* uri : {"file:///fuzz/a.script", "file:///fuzz/a.tsl", "file:///fuzz/a.spend"}) {
        UniValue document(UniValue::VOBJ), params(UniValue::VOBJ);
        document.pushKV("uri", uri);
        document.pushKV("text", text);
        params.pushKV("textDocument", document);
        server.handle(message("textDocument/didOpen", params, 0));
        for (const char* method : {"textDocument/hover", "textDocument/completion", "textDocument/documentSymbol",
                                   "textDocument/definition", "textDocument/formatting"})
            server.handle(message(method, place(uri, line, character), ++asked));
    }
    require(answers == asked, "a request without exactly one answer");
    return 0;
}
