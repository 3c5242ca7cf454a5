#pragma once

#include "bitcoin/transaction.h"
#include "workbench/txn_script_overrides.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The .txn file: the transaction's wire form as one hex line, then one line
// per link in key order, "input[<n>]=<name>" or "output[<n>]=<name>", each
// after a line feed; no line feed after the last line. Given the .txn's
// folder, a linked file is named relative to it when it can be, so that the
// folder can move as a whole; without, names are written as they stand.
std::string format_txn_file(const CMutableTransaction& tx, const txn_script_overrides& links,
                            const std::string& folder = {});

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

// Why a link was not applied.
enum class link_failure { none, out_of_range, not_a_script, cannot_open, cannot_read, does_not_compile };

struct link_outcome {
    link_failure failure = link_failure::none;
    std::string compile_message;  // for does_not_compile
};

// Links the script file `name` (resolved against `folder`, the linking
// document's folder, as .spend names are) to an input's or output's script:
// the key goes into the table with the resolved path unless it is there
// already, and the file's compiled script replaces the transaction's. The key stays in the table
// when the file cannot be read or compiled; an out-of-range key and a
// second link for a key change nothing.
link_outcome apply_link(txn_file& file, const link_key& key, const std::string& name, const std::string& folder,
                        const linked_script_reader& read_script = read_linked_script);

// What a user reads about a failed link; with the .txn line it stood on, the
// file reader's form ("Error on line 3: ...").
std::string link_failure_text(const link_outcome& outcome, const link_key& key, const std::string& name,
                              std::optional<int> line_number);

// Reads a .txn file's text; relative link names are resolved against
// `folder`, the .txn's own. Each linked script replaces its input's or
// output's script; of several lines for one input or output, the first
// counts and the others are ignored. Empty lines are ignored (an editor's
// final line feed). A link that cannot be applied does not stop
// reading, but the read fails with the last such message; an unreadable hex
// or link line fails at once. On failure `error` holds the message and `out`
// is unspecified.
bool parse_txn_file(std::string_view text, txn_file& out, std::string& error, const std::string& folder = {},
                    const linked_script_reader& read_script = read_linked_script);
