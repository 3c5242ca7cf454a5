#pragma once

#include "bitcoin/transaction.h"
#include "bitcoin/txn_script_overrides.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The .txn file: the transaction's wire form as one hex line, then one line
// per link in key order, "input[<n>]=<path>" or "output[<n>]=<path>", each
// after a line feed; no line feed after the last line.
std::string format_txn_file(const CMutableTransaction& tx, const txn_script_overrides& links);

struct txn_link_line {
    link_key key;
    std::string path;
};

// "input[" (or "output[") and decimal digits that fit a non-negative 32-bit
// number, at least one character (normally "]") up to the first "=", then
// a path of at least one character.
std::optional<txn_link_line> parse_link_line(std::string_view line);

// How a linked script file was read: its script lines, each followed by a
// line feed.
struct linked_script_text {
    enum class outcome { ok, cannot_open, cannot_read };
    outcome result = outcome::ok;
    std::string text;
};
using linked_script_reader = std::function<linked_script_text(const std::string& path)>;

// The script lines of the .script file at `path`. Anything but a regular
// file (a folder, a FIFO, a device) cannot be read.
linked_script_text read_linked_script(const std::string& path);

struct txn_file {
    CMutableTransaction tx;
    txn_script_overrides links;
};

// Reads a .txn file's text. Each linked script replaces its input's or
// output's script; of several lines for one input or output, the first
// counts and the others are ignored. A link that cannot be applied does not stop reading, but
// the read fails with the last such message; an unreadable hex or link line
// fails at once. On failure `error` holds the message and `out` is
// unspecified.
bool parse_txn_file(std::string_view text, txn_file& out, std::string& error,
                    const linked_script_reader& read_script = read_linked_script);
