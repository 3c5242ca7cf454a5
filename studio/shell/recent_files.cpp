#include "shell/recent_files.h"

#include <algorithm>

recent_files::recent_files(const std::vector<std::wstring>& paths)
{
    // Adding the oldest first leaves the stored order as it was, and the
    // newer of two equal entries wins.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        if (!it->empty())
            add(*it);
}

void recent_files::add(const std::wstring& path)
{
    remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > limit)
        paths_.resize(limit);
}

void recent_files::remove(const std::wstring& path)
{
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}
