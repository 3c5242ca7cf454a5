#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The documents opened or saved under a new name most recently, newest
// first, each path once. The list only keeps paths; whether a file still
// exists is for whoever opens it to find out.
class recent_files {
public:
    static constexpr std::size_t limit = 8;

    recent_files() = default;
    // A list as stored: duplicates after the first and paths beyond the
    // limit are dropped, as are empty paths.
    explicit recent_files(const std::vector<std::wstring>& paths);

    // Puts `path` first; an older entry for it goes, and the oldest one
    // falls off when the list is full.
    void add(const std::wstring& path);
    // Drops `path`; nothing happens when it is not listed.
    void remove(const std::wstring& path);

    const std::vector<std::wstring>& paths() const { return paths_; }

private:
    std::vector<std::wstring> paths_;
};
