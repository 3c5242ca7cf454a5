#pragma once

#include "command.h"
#include "debugger/spend_session.h"
#include "options.h"
#include "workbench/spend_listing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What tessel run and tessel eval share: the options, running a script on
// fresh engines, timing and printing the outcome.

struct session_options {
    bool json = false;
    bool trace = false;
    bool full = false;      // long stack elements in full
    bool verify = false;    // success also needs a true top of stack
    bool step_ops = false;  // each opcode its own fragment
    std::optional<std::uint32_t> flags;
    std::optional<unsigned> repeat;
};

// Reads the session options out of `parsed`; on a bad value or combination
// writes a message to `err` and returns nothing.
std::optional<session_options> read_session_options(const parsed_options& parsed,
                                                    std::string_view command, std::ostream& err);

// Script text lines, run one by one as the studio steps a document; or raw
// script bytes, run as one fragment, shown by --trace as their hex line.
struct script_source {
    std::string name;  // names the source in messages
    std::vector<std::string> lines;
    std::optional<CScript> bytes;

    // A spend: `lines` holds the unlocking script's lines, then the locking
    // script's. It is judged by its verdict, and messages name each block's
    // file and its own line.
    struct spend_blocks {
        std::size_t unlocking_count = 0;
        std::string unlocking_name;
        std::string locking_name;
        std::optional<std::uint32_t> flags;  // the spend's own, for the run and the verdict
        std::optional<spend_tie> tie;        // the transaction the spend is tied to, if any
    };
    std::optional<spend_blocks> spend;
    // The lines that carry a breakpoint, counted through `lines`; only a
    // debugger stops there.
    std::set<unsigned> breakpoints = {};
    // What reading the files found amiss, for standard error.
    std::vector<std::string> warnings = {};
};

// The spend whose .spend text, read from `path`, is `text`: the lines of
// the two scripts it names and their breakpoints, its flags and the
// transaction it is tied to. Names resolve against the .spend file's
// folder first, as the studio resolves them.
bool read_spend_source(const std::string& path, const std::string& text, script_source& source, std::string& error);

// Where in `line`, a line of script text that does not compile, the word
// that failed stands: " near 'WORD' (column N)"; empty when it names none.
std::string parse_failure_place(const std::string& line);

// "LABEL: " and the stack's elements for a reader, bottom first.
void print_stack(std::ostream& out, std::string_view label, const std::vector<std::vector<unsigned char>>& elements,
                 bool full);

// Runs `source` (options.repeat times, each on a fresh engine), prints the
// outcome and returns the exit status; a spend's status is its verdict. A
// spend tied to a transaction checks signatures and lock times against it
// as it runs line by line, and is judged by the rules a node applies to an
// input.
int run_session(const script_source& source, const session_options& options,
                const command_context& context);
