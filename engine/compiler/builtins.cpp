/*
 * Looks up built-in procedures and functions by exact name, scanning their tables in order and
 * returning a pointer to the first matching entry.
 */
#include "compiler/builtins.h"

#include <cstddef>

namespace {

template <std::size_t N>
const builtin* find(const builtin (&table)[N], std::string_view name)
{
    for (const builtin& entry : table)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

}  // namespace

const builtin* find_procedure(std::string_view name)
{
    return find(tessel_procedures, name);
}

const builtin* find_function(std::string_view name)
{
    return find(tessel_functions, name);
}
