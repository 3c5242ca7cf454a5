#pragma once

#include "tessel_main.h"

#include <sstream>
#include <string>
#include <vector>

// What one in-process run of the tool gave back.
struct outcome {
    int status;
    std::string out;
    std::string err;
};

inline outcome tessel(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = tessel_main(args, out, err);
    return {status, out.str(), err.str()};
}
