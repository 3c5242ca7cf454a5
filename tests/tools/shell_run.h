#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

// What a shell command printed (standard error after standard output) and
// its exit status.
struct shell_result {
    std::string output;
    int status;
};

// Runs `command` with sh in `dir`, with the built tool first on the PATH.
inline shell_result run_in(const std::filesystem::path& dir, const std::string& command)
{
    const std::filesystem::path script = dir.parent_path() / (dir.filename().string() + ".sh");
    std::ofstream(script) << "cd '" << dir.string() << "' || exit 99\n"
                          << "PATH='" << TESSEL_PROGRAM_DIR << "':\"$PATH\"\n"
                          << command << '\n';
    FILE* pipe = ::popen(("sh '" + script.string() + "' 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    std::filesystem::remove(script);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
