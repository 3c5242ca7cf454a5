#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

class UniValue;

// The Language Server Protocol for .script, .tsl and .spend documents, with
// full document sync: the problems of each open document published as it
// changes, hover, completion, and a Tessel program's variables as symbols
// with their definitions, and a script's layout. What it says comes from workbench/
// (document_problems, word_lookup), which the studio could use as well;
// this class only speaks the protocol.
class language_server {
public:
    // `send` writes one message (a response or a notification).
    explicit language_server(std::function<void(const UniValue&)> send);

    // Carries out the message `body`; a malformed one gets an error
    // response. False after the exit notification.
    bool handle(std::string_view body);
    // Answers a message the framing refused.
    void refuse(const std::string& why);

    // 0 when exit followed shutdown, as the protocol asks; 1 otherwise.
    int exit_status() const { return shut_down_ ? 0 : 1; }

private:
    void dispatch(const std::string& method, const UniValue& params, const UniValue& id);
    void respond(const UniValue& id, const UniValue& result);
    void fail(const UniValue& id, int code, const std::string& message);
    void publish(const std::string& uri);

    UniValue hover(const UniValue& params) const;
    UniValue completion(const UniValue& params) const;
    UniValue symbols(const UniValue& params) const;
    UniValue definition(const UniValue& params) const;
    // The edits that lay a script's lines out as format_script_line does.
    UniValue formatting(const UniValue& params) const;

    std::function<void(const UniValue&)> send_;
    // The open documents' text by URI.
    std::map<std::string, std::string> documents_;
    bool shut_down_ = false;
};

// The file a file: URI names, its %XX escapes decoded; the URI itself for
// any other scheme.
std::string uri_path(std::string_view uri);
