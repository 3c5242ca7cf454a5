#pragma once

#include <map>

// How many lines of a text have each length, so that the widest line is
// known after an edit without measuring every line again.
class line_lengths {
public:
    void clear() { counts_.clear(); }
    void add(int length) { ++counts_[length]; }
    void remove(int length)
    {
        const auto it = counts_.find(length);
        if (it != counts_.end() && --it->second == 0)
            counts_.erase(it);
    }
    // 0 for no lines.
    int widest() const { return counts_.empty() ? 0 : counts_.rbegin()->first; }

private:
    std::map<int, int> counts_;
};
