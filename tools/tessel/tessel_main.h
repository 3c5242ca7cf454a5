#pragma once

#include <ostream>
#include <string>
#include <vector>

// The whole tool: `args` are the words after the program name. Returns the
// exit status.
int tessel_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
