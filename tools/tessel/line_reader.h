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

// From the terminal on standard input, with line editing and history.
std::unique_ptr<line_reader> terminal_line_reader();

// From `in`; each line is echoed to `out` after the prompt, so that a
// transcript reads as a terminal session would.
std::unique_ptr<line_reader> stream_line_reader(std::istream& in, std::ostream& out);
