/*
 * Assigns slots in first-insertion order: the map's size before insertion is the new slot, and
 * repeats keep theirs.
 */
#include <tessel/symbol_table.h>

std::uint64_t symbol_table::insert(const std::string& name)
{
    const auto [it, added] = index.try_emplace(name, index.size());
    if (added)
        names.push_back(name);
    return it->second;
}

const std::string& symbol_table::at(std::size_t k) const
{
    return names.at(k);
}

void symbol_table::clear()
{
    index.clear();
    names.clear();
}
