#pragma once

#include "tessel_main.h"

#include <sstream>
#include <string>
#include <vector>

// What one in-process run of the tool gave back.
struct tool_run {
    int status;
    std::string out;
    std::string err;
};

// `input` is what the tool finds on standard input.
inline tool_run tessel(std::vector<std::string> args, const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = tessel_main(args, in, out, err);
    return {status, out.str(), err.str()};
}
