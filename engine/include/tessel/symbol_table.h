#pragma once

#include <tessel/tessel_api.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The variables of a compiled program, each in one alternate-stack slot:
// slot k is the entry k places above the bottom of the alternate stack. Slots
// are given in the order the compiler meets first assignments. The pseudo
// variable `tos` is never entered.
//
// The members are public because the studio's stack window reads and clears
// them directly. Invariant while only insert() and clear() are used:
// names[index[n]] == n for every name n, and both have the same size.
class TESSEL_API symbol_table {
public:
    // Gives `name` the next free slot unless it has one; returns its slot.
    std::uint64_t insert(const std::string& name);
    // Throws std::out_of_range when k is not below names.size().
    const std::string& at(std::size_t k) const;
    void clear();

    std::map<std::string, std::uint64_t> index;
    std::vector<std::string> names;
};
