#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

// Where an interactive command reads its command lines: a terminal, with
// line editing and history, or any stream, so that a script can drive it.
class line_reader {
public:
    virtual ~line_reader() = default;

    // The next line without its line feed; nothing at the end of input.
    virtual std::optional<std::string> read(const std::string& prompt) = 0;
};

// From the terminal on standard input, with line editing and history. A
// Ctrl+C while a line is typed drops the line.
std::unique_ptr<line_reader> terminal_line_reader();

// The same on the process's terminal (/dev/tty), for a command whose
// standard input holds something else; null when there is no terminal.
std::unique_ptr<line_reader> controlling_terminal_reader();

// Drops the line being typed on a terminal (the program's Ctrl+C); safe to
// call from a signal handler.
void interrupt_line_reading();

// From `in`; each line is echoed to `out` after the prompt, so that a
// transcript reads as a terminal session would.
std::unique_ptr<line_reader> stream_line_reader(std::istream& in, std::ostream& out);
