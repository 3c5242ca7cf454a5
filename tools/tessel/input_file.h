#pragma once

#include "command.h"

#include <istream>
#include <optional>
#include <string>

// "-" as an input file stands for standard input, as an output file for
// standard output.
inline constexpr const char* standard_input_name = "-";
inline constexpr const char* standard_output_name = "-";

// The whole text of the file at `path`, or of `in` when `path` is "-".
// False with a message when it cannot be read or passes the document size
// limit.
bool read_input(const std::string& path, std::istream& in, std::string& text, std::string& error);

// How messages name the input at `path`: "<stdin>" for "-", else the path.
std::string input_name(const std::string& path);

// read_input for a command's operand: a failure is said on the command's
// error stream as "NAME: cannot read: REASON".
bool read_operand_text(const command_context& context, const std::string& path, std::string& text);

// Which of the program's own standard output (1) and standard error (2)
// the output file `path` is, by any name (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N, or the file a stream was redirected to): written as that
// stream, it is appended to, never replaced. Nothing for any other path.
std::optional<int> standard_stream_behind(const std::string& path);
