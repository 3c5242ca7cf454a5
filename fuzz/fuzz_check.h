#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

// A property a target checks on every input. A failed one aborts, and
// libFuzzer keeps the input that shows it.
inline void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// An empty folder for files a target reads, emptied on each run; one per
// target and user, so that runs leave at most one behind.
inline std::filesystem::path fresh_scratch_folder(std::string_view target)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (std::string(target) + "_" + std::to_string(::getuid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
