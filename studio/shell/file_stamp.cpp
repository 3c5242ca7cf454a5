/*
 * Builds a file's stamp from stat(), which follows symbolic links; any failure gives nothing.
 */
#include "shell/file_stamp.h"

#include <sys/stat.h>

std::optional<file_stamp> stamp_of(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    // 2 seconds and 5 nanoseconds become 2,000,000,005.
    return file_stamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}
