#pragma once

#include "scratch_folder.h"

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

// A fresh copy of the project's examples/ in a scratch folder, where a
// test's commands run and may write.
class examples_copy {
public:
    examples_copy()
    {
        std::filesystem::copy(std::filesystem::path(TESSEL_SOURCE_DIR) / "examples", dir_,
                              std::filesystem::copy_options::recursive);
    }

    const std::filesystem::path& dir() const { return dir_; }
    shell_result run(const std::string& command) const { return run_in(dir_, command); }

private:
    const scratch_folder scratch_;
    const std::filesystem::path dir_ = scratch_ / "examples";
};
