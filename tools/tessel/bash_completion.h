#pragma once

#include <string>

// The bash completion script for tessel, from the command table that --help
// prints and the flag table that --flags reads: the commands, each
// command's options, the values of those that take flag names, step kinds
// or files, and the document types each command opens.
std::string bash_completion();
