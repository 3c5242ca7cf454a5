#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// The whole tool: `args` are the words after the program name; `in` is
// standard input, a terminal when `terminal`. Returns the exit status.
int tessel_main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                bool terminal = false);
