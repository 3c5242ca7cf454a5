/*
 * Answers an editor's requests about documents whose text it keeps in memory. A message enters at
 * handle, which parses it and passes it to dispatch; dispatch either updates the stored texts or
 * calls the method that builds the result, and all output leaves through the send callback.
 * Opening, changing or closing a document also publishes its problems anew, while the query
 * methods just read the stored text. The URI's ending picks the treatment: .tsl, .spend, or a
 * script for the rest. Columns come and go as UTF-16 units and are byte offsets in between.
 */
#include "language_server.h"

#include "workbench/document_problems.h"
#include "workbench/script_file.h"
#include "workbench/script_format.h"
#include "workbench/tessel_compile.h"
#include "workbench/tessel_variables.h"
#include "workbench/word_lookup.h"

#include <univalue.h>

#include <stdexcept>

namespace {

// The protocol's error codes.
constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;

// Completion item kinds.
constexpr int kind_function = 3;
constexpr int kind_variable = 6;
constexpr int kind_keyword = 14;
// Symbol kind.
constexpr int symbol_variable = 13;

UniValue object()
{
    return UniValue(UniValue::VOBJ);
}

// Looks at the raw URI and minds case, so a name ending in .TSL is treated as a script.
bool is_tessel(const std::string& uri)
{
    return uri.ends_with(".tsl");
}

// Line `number` of `text` (from 0); empty past the last.
std::string_view line_of(std::string_view text, std::size_t number)
{
    std::size_t start = 0;
    for (; number > 0; --number) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            return {};
        start = end + 1;
    }
    const std::size_t end = text.find('\n', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Positions count UTF-16 code units within a line; the workbench counts
// bytes of UTF-8.
int utf16_column(std::string_view line, std::size_t bytes)
{
    // Continuation bytes (10xxxxxx) add nothing, and a lead byte from 0xf0 on starts a character
    // outside the basic plane, which takes two units. With a two-byte letter, a four-byte emoji
    // and an x, byte 6 is unit 1 + 2 = 3. Offsets past the end count as the end.
    int units = 0;
    for (std::size_t i = 0; i < bytes && i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c & 0xc0) != 0x80)
            units += c >= 0xf0 ? 2 : 1;
    }
    return units;
}

// The way back from utf16_column: in the example there, unit 3 gives byte 6, the x.
std::size_t byte_column(std::string_view line, int units)
{
    std::size_t i = 0;
    for (int seen = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c & 0xc0) == 0x80)
            continue;
        // Tested at lead bytes alone, so the result does not split a character: a unit in the
        // middle of a surrogate pair moves on to the next character. A unit past the end gives the
        // size of the line.
        if (seen >= units)
            break;
        seen += c >= 0xf0 ? 2 : 1;
    }
    return i;
}

UniValue position(std::size_t line, int character)
{
    UniValue p = object();
    p.pushKV("line", static_cast<int>(line));
    p.pushKV("character", character);
    return p;
}

// Both ends lie on one line. The byte offsets are converted against that line, so the text passed
// must be the one they were counted in.
UniValue range(std::string_view text, std::size_t line, std::size_t first, std::size_t last)
{
    const std::string_view row = line_of(text, line);
    UniValue r = object();
    r.pushKV("start", position(line, utf16_column(row, first)));
    r.pushKV("end", position(line, utf16_column(row, last)));
    return r;
}

// An absent key gives a null value instead of a throw, so lookups can be nested and the typed
// getter at the end reports what is missing. The reference may point into the object, which has to
// outlive it.
const UniValue& member(const UniValue& o, const std::string& key)
{
    return find_value(o, key);
}

// Where a request points: its document's URI and the line and byte.
struct text_place {
    std::string uri;
    std::size_t line = 0;
    // Counted in bytes of UTF-8; it stays 0 when the document is not open, as there is no line to
    // convert against.
    std::size_t byte = 0;
};

text_place place_of(const UniValue& params, const std::map<std::string, std::string>& documents)
{
    text_place place;
    place.uri = member(member(params, "textDocument"), "uri").get_str();
    const UniValue& at = member(params, "position");
    const int line = member(at, "line").get_int();
    // Cast to size_t, a negative line would become a huge one. The throw ends up in handle, which
    // answers it as invalid parameters.
    if (line < 0)
        throw std::runtime_error("a negative line");
    place.line = static_cast<std::size_t>(line);
    if (const auto found = documents.find(place.uri); found != documents.end())
        place.byte = byte_column(line_of(found->second, place.line), member(at, "character").get_int());
    return place;
}

// Worked out from the whole text at each call; nothing is cached, so no stored result has to be
// renewed when a document changes.
std::vector<tessel_variable> variables_of(const std::string& text)
{
    return tessel_variables(tessel_source(text));
}

}  // namespace

std::string uri_path(std::string_view uri)
{
    constexpr std::string_view scheme = "file://";
    if (!uri.starts_with(scheme))
        return std::string(uri);
    uri.remove_prefix(scheme.size());
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // Setting bit 0x20 turns a capital letter into a small one, so F gives 'f' - 'a' + 10 =
        // 15, and %2F gives 2 * 16 + 15 = 47, a slash. The result has meaning just for characters
        // that is_hex accepts.
        const auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        const auto is_hex = [](char c) {
            return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
        };
        // The size test keeps both digits inside the view. A percent sign without two hex digits
        // after it is copied unchanged.
        if (uri[i] == '%' && i + 2 < uri.size() && is_hex(uri[i + 1]) && is_hex(uri[i + 2])) {
            path += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

// The callback gets each outgoing message as a JSON value; turning it into bytes is left to the
// caller.
language_server::language_server(std::function<void(const UniValue&)> send) : send_(std::move(send)) {}

void language_server::respond(const UniValue& id, const UniValue& result)
{
    UniValue r = object();
    r.pushKV("jsonrpc", "2.0");
    r.pushKV("id", id);
    r.pushKV("result", result);
    send_(r);
}

void language_server::fail(const UniValue& id, int code, const std::string& message)
{
    UniValue error = object();
    error.pushKV("code", code);
    error.pushKV("message", message);
    UniValue r = object();
    r.pushKV("jsonrpc", "2.0");
    r.pushKV("id", id);
    r.pushKV("error", error);
    send_(r);
}

void language_server::refuse(const std::string& why)
{
    // The default value is null, the id JSON-RPC prescribes when the request's own id could not be
    // determined.
    fail(UniValue(), invalid_request, why);
}

// The result tells the caller whether to go on: false comes from "exit" alone, while a malformed
// message is answered with an error and gives true.
bool language_server::handle(std::string_view body)
{
    UniValue message;
    if (!message.read(body.data(), body.size()) || !message.isObject()) {
        fail(UniValue(), parse_error, "the message is not a JSON object");
        return true;
    }
    const UniValue& method = member(message, "method");
    const UniValue& id = member(message, "id");
    if (!method.isStr()) {
        // A response to a request of ours: the server sends none.
        if (id.isNull() || member(message, "result").isNull() == member(message, "error").isNull())
            fail(id, invalid_request, "the message is neither a request nor a notification");
        return true;
    }
    if (method.get_str() == "exit")
        return false;
    try {
        // A request's result is built in full before respond sends it, so a throw on the way
        // leaves the request unanswered and the error below is its one reply. A notification gets
        // no reply even then.
        dispatch(method.get_str(), member(message, "params"), id);
    } catch (const std::runtime_error& wrong) {
        // UniValue's typed getters throw on a missing or mistyped member.
        if (!id.isNull())
            fail(id, invalid_params, std::string("invalid parameters: ") + wrong.what());
    }
    return true;
}

void language_server::dispatch(const std::string& method, const UniValue& params, const UniValue& id)
{
    // Without an id the message is a notification, which must not be answered; an unknown one is
    // therefore dropped in silence.
    const bool request = !id.isNull();
    if (method == "initialize") {
        UniValue capabilities = object();
        // With full synchronisation a change carries the whole document, which lets didChange
        // store the text as it comes.
        capabilities.pushKV("textDocumentSync", 1);  // full
        // Each provider announced here has its branch below; a new one needs both, since editors
        // go by this list.
        capabilities.pushKV("hoverProvider", true);
        capabilities.pushKV("completionProvider", object());
        capabilities.pushKV("documentSymbolProvider", true);
        capabilities.pushKV("definitionProvider", true);
        capabilities.pushKV("documentFormattingProvider", true);
        UniValue info = object();
        info.pushKV("name", "tessel");
        UniValue result = object();
        result.pushKV("capabilities", capabilities);
        result.pushKV("serverInfo", info);
        respond(id, result);
    } else if (method == "shutdown") {
        shut_down_ = true;
        respond(id, UniValue());
    } else if (method == "textDocument/didOpen") {
        const UniValue& document = member(params, "textDocument");
        const std::string uri = member(document, "uri").get_str();
        // The right side of an assignment is evaluated first, so a missing text throws before
        // operator[] can add an empty entry.
        documents_[uri] = member(document, "text").get_str();
        publish(uri);
    } else if (method == "textDocument/didChange") {
        const std::string uri = member(member(params, "textDocument"), "uri").get_str();
        const UniValue& changes = member(params, "contentChanges");
        // Without the contains test, operator[] would add a document that was never opened. Of
        // several full texts in one change the last is the current one, so the others are skipped.
        if (changes.isArray() && !changes.empty() && documents_.contains(uri)) {
            documents_[uri] = member(changes[changes.size() - 1], "text").get_str();
            publish(uri);
        }
    } else if (method == "textDocument/didClose") {
        const std::string uri = member(member(params, "textDocument"), "uri").get_str();
        // Erased before publishing: publish then finds no text and sends an empty list, which
        // clears the document's marks in the editor.
        documents_.erase(uri);
        publish(uri);
    } else if (method == "textDocument/hover") {
        respond(id, hover(params));
    } else if (method == "textDocument/completion") {
        respond(id, completion(params));
    } else if (method == "textDocument/documentSymbol") {
        respond(id, symbols(params));
    } else if (method == "textDocument/definition") {
        respond(id, definition(params));
    } else if (method == "textDocument/formatting") {
        respond(id, formatting(params));
    } else if (request) {
        fail(id, method_not_found, "unknown method '" + method + "'");
    }
}

// A published list replaces the one before it in the editor, so it is sent even when empty;
// otherwise problems that are gone would stay on display.
void language_server::publish(const std::string& uri)
{
    UniValue list(UniValue::VARR);
    if (const auto found = documents_.find(uri); found != documents_.end()) {
        for (const document_problem& problem : document_problems(uri_path(uri), found->second)) {
            UniValue d = object();
            d.pushKV("range", range(found->second, problem.line, problem.first, problem.last));
            // In the protocol 1 is an error and 2 a warning, so a level other than error shows as
            // a warning.
            d.pushKV("severity", problem.severity == document_problem::level::error ? 1 : 2);
            d.pushKV("source", "tessel");
            d.pushKV("message", problem.message);
            list.push_back(d);
        }
    }
    UniValue params = object();
    params.pushKV("uri", uri);
    params.pushKV("diagnostics", list);
    UniValue n = object();
    n.pushKV("jsonrpc", "2.0");
    n.pushKV("method", "textDocument/publishDiagnostics");
    n.pushKV("params", params);
    send_(n);
}

UniValue language_server::hover(const UniValue& params) const
{
    const text_place place = place_of(params, documents_);
    const auto found = documents_.find(place.uri);
    if (found == documents_.end())
        return UniValue();
    const std::string_view line = line_of(found->second, place.line);
    // The word lookups set this to the byte where the word starts, from which the range below is
    // made.
    std::size_t first = 0;
    std::string_view word;
    std::string text;
    if (is_tessel(place.uri)) {
        word = tessel_word_at(line, place.byte, first);
        text = describe_tessel_word(word, variables_of(found->second));
    } else if (!place.uri.ends_with(".spend")) {
        word = script_word_at(line, place.byte, first);
        text = describe_script_word(word);
    }
    // Covers a word without a description and also .spend documents, which take neither branch
    // above. A null result tells the editor to show nothing.
    if (text.empty())
        return UniValue();
    UniValue contents = object();
    contents.pushKV("kind", "plaintext");
    contents.pushKV("value", text);
    UniValue result = object();
    result.pushKV("contents", contents);
    result.pushKV("range", range(found->second, place.line, first, first + word.size()));
    return result;
}

// The cursor's position is not read: the editor gets the full list for this kind of document and
// narrows it by what has been typed.
UniValue language_server::completion(const UniValue& params) const
{
    const std::string uri = member(member(params, "textDocument"), "uri").get_str();
    const auto found = documents_.find(uri);
    UniValue items(UniValue::VARR);
    const auto add = [&items](const std::string& label, int kind) {
        UniValue item = object();
        item.pushKV("label", label);
        item.pushKV("kind", kind);
        items.push_back(item);
    };
    if (found == documents_.end() || uri.ends_with(".spend"))
        return items;
    for (const completion_word& word :
         is_tessel(uri) ? tessel_completions(variables_of(found->second)) : script_completions())
        add(word.word, word.what == completion_word::kind::keyword   ? kind_keyword
                       : word.what == completion_word::kind::builtin ? kind_function
                                                                     : kind_variable);
    return items;
}

UniValue language_server::symbols(const UniValue& params) const
{
    const std::string uri = member(member(params, "textDocument"), "uri").get_str();
    UniValue list(UniValue::VARR);
    const auto found = documents_.find(uri);
    // An unknown document or one without variables of this kind gets an empty list, not an error.
    if (found == documents_.end() || !is_tessel(uri))
        return list;
    for (const tessel_variable& v : variables_of(found->second)) {
        UniValue symbol = object();
        symbol.pushKV("name", v.name);
        symbol.pushKV("detail", "slot " + std::to_string(v.slot));
        symbol.pushKV("kind", symbol_variable);
        symbol.pushKV("range", range(found->second, v.line, v.first, v.last));
        // The protocol wants this range to lie within the one above; as the name alone is marked,
        // the two are equal.
        symbol.pushKV("selectionRange", range(found->second, v.line, v.first, v.last));
        list.push_back(symbol);
    }
    return list;
}

UniValue language_server::formatting(const UniValue& params) const
{
    const std::string uri = member(member(params, "textDocument"), "uri").get_str();
    UniValue edits(UniValue::VARR);
    const auto found = documents_.find(uri);
    if (found == documents_.end() || is_tessel(uri) || uri.ends_with(".spend"))
        return edits;
    // The script's lines only: the breakpoint numbers after it stay.
    const std::size_t script_lines = parse_script_file(found->second).lines.size();
    // Positions in the edits refer to the text before any of them is applied. One edit per changed
    // line, confined to that line, keeps them from overlapping.
    for (std::size_t number = 0; number < script_lines; ++number) {
        std::string_view line = line_of(found->second, number);
        // The carriage return of a CRLF ending stays outside the edit's range, so replacing the
        // line leaves its ending alone.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        std::string formatted = format_script_line(line);
        // Lines already in form yield no edit, so formatting a tidy script changes nothing.
        if (formatted == line)
            continue;
        UniValue edit = object();
        edit.pushKV("range", range(found->second, number, 0, line.size()));
        edit.pushKV("newText", std::move(formatted));
        edits.push_back(edit);
    }
    return edits;
}

UniValue language_server::definition(const UniValue& params) const
{
    const text_place place = place_of(params, documents_);
    const auto found = documents_.find(place.uri);
    if (found == documents_.end() || !is_tessel(place.uri))
        return UniValue();
    std::size_t first = 0;
    const std::string_view word = tessel_word_at(line_of(found->second, place.line), place.byte, first);
    for (const tessel_variable& v : variables_of(found->second)) {
        if (v.name != word)
            continue;
        UniValue location = object();
        location.pushKV("uri", place.uri);
        location.pushKV("range", range(found->second, v.line, v.first, v.last));
        return location;
    }
    // The word names no variable, as with a keyword, so there is no place to jump to.
    return UniValue();
}
