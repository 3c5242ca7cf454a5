#pragma once

#include "message_framing.h"

#include <univalue.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// `body` as one message of the base protocol that tessel dap and tessel lsp
// speak.
inline std::string framed(const std::string& body)
{
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The messages a server wrote, in order; each must be well framed JSON.
inline std::vector<UniValue> messages_in(const std::string& output)
{
    std::istringstream out(output);
    std::vector<UniValue> messages;
    while (const std::optional<framed_message> message = read_message(out)) {
        EXPECT_TRUE(message->ok) << message->message;
        UniValue v;
        EXPECT_TRUE(v.read(message->body)) << message->body;
        messages.push_back(v);
    }
    return messages;
}
