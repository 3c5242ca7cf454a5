#pragma once

#include <istream>
#include <string>

// "-" as an input file stands for standard input, as an output file for
// standard output.
inline constexpr const char* standard_input_name = "-";
inline constexpr const char* standard_output_name = "-";

// The whole text of the file at `path`, or of `in` when `path` is "-".
// False with a message when it cannot be read.
bool read_input(const std::string& path, std::istream& in, std::string& text, std::string& error);
