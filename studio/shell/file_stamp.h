#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What tells one version of a file from another without reading it: the
// file (device and inode, so a replacement by rename shows), its size and
// its modification time to the nanosecond.
struct file_stamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;

    friend bool operator==(const file_stamp&, const file_stamp&) = default;
};

// The stamp of the file at `path` as it is now; nothing when there is none.
std::optional<file_stamp> stamp_of(const std::string& path);
