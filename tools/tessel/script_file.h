#pragma once

#include <string>
#include <vector>

// The script lines of a .script document: every line before the first line
// that reads "Breakpoints" (any case); the breakpoint indices after it do not
// matter to a run. A trailing carriage return is dropped from each line, as
// reading in text mode would. A document without lines has one empty line.
// Returns false with a message when the file cannot be read.
bool read_script_lines(const std::string& path, std::vector<std::string>& lines, std::string& error);

// The whole file; false with a message when it cannot be read (a directory
// cannot).
bool read_text_file(const std::string& path, std::string& text, std::string& error);

// `text` split at line feeds, each line without a trailing carriage return.
std::vector<std::string> split_lines(const std::string& text);
