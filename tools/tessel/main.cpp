#include "tessel_main.h"

#include <unistd.h>

#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    return tessel_main(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr,
                       ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1);
}
