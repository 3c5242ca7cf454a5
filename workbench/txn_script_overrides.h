#pragma once

#include <compare>
#include <map>
#include <string>

// Which script of the transaction a linked script file replaces.
enum class link_kind : int { input = 0, output = 1 };

struct link_key {
    link_kind kind = link_kind::input;
    int position = 0;  // input or output number, from 0

    friend auto operator<=>(const link_key&, const link_key&) = default;
};

// The link table: script files whose scripts replace an input's unlocking
// script or an output's locking script whenever the .txn file is read.
// Ordered inputs first, each kind by position. Paths are UTF-8.
class txn_script_overrides {
public:
    using table = std::map<link_key, std::string>;

    // A key that is present keeps its path.
    void insert(const link_key& key, const std::string& path) { links_.emplace(key, path); }
    void erase(const link_key& key) { links_.erase(key); }
    bool contains(const link_key& key) const { return links_.contains(key); }
    void clear() { links_.clear(); }
    bool empty() const { return links_.empty(); }
    const table& links() const { return links_; }

    // An input or output was removed: its link goes and the links of the
    // rows after it move up by one.
    void remove_row(link_kind kind, int position);

private:
    table links_;
};
