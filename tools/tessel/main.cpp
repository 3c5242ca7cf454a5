#include "command.h"
#include "fd_output.h"
#include "tessel_main.h"

#include <cstring>
#include <iostream>

#include <unistd.h>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    fd_output_buffer out_buffer(STDOUT_FILENO);
    fd_output_buffer err_buffer(STDERR_FILENO);
    std::ostream out(&out_buffer);
    std::ostream err(&err_buffer);
    const int status = tessel_main(std::vector<std::string>(argv + 1, argv + argc), std::cin, out, err,
                                   ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1);
    out.flush();
    // A broken pipe ends the program by its signal, quietly, as other tools
    // end; any other failed write is an error the caller must see.
    if (const int failed = out_buffer.error()) {
        err << "tessel: cannot write to standard output: " << std::strerror(failed) << '\n';
        err.flush();
        return exit_usage;
    }
    err.flush();
    return err_buffer.error() != 0 ? exit_usage : status;
}
