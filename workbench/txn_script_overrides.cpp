/*
 * Keeps the script links matched to their rows when an input or output is removed.
 */
#include "workbench/txn_script_overrides.h"

#include <vector>

void txn_script_overrides::remove_row(link_kind kind, int position)
{
    // Shifted links wait here until the old keys are erased, so none collide: removing 1 from 0,
    // 1, 3 leaves 0, 2.
    std::vector<std::pair<link_key, std::string>> moved;
    for (auto it = links_.lower_bound({kind, position}); it != links_.end() && it->first.kind == kind;) {
        if (it->first.position > position)
            moved.push_back({{kind, it->first.position - 1}, it->second});
        it = links_.erase(it);
    }
    links_.insert(moved.begin(), moved.end());
}
