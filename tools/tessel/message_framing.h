#pragma once

#include "base/outcome.h"

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// The base protocol of `tessel dap` and `tessel lsp`: each message is a
// header block ("Content-Length: N", other fields ignored, a blank line, all
// lines ending in CR LF) and N bytes of JSON.

// No message either server reads is larger: room for any real document
// sent whole, and a bound on what a client can make a server hold.
inline constexpr std::size_t max_message_size = std::size_t{64} << 20;

// What reading one message gave: its body, or, not ok, why the message was
// refused (a header without a length, a length above the bound); the
// refused message's body has been skipped, so reading can go on.
struct framed_message : outcome {
    std::string body;
};

// Reads the next message from `in`; nothing at the end of the stream (or a
// message cut short by it).
std::optional<framed_message> read_message(std::istream& in, std::size_t max_size = max_message_size);

// Writes `body` as one message and flushes `out`.
void write_message(std::ostream& out, std::string_view body);
