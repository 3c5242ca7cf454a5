#pragma once

#include "script/opcodes.h"

#include <cstdint>
#include <string_view>

// A built-in name: a call of it compiles to its arguments and one opcode.
struct builtin {
    static constexpr std::int32_t any_arity = -1;

    std::int32_t arity;  // any_arity: any number of arguments, possibly none
    opcodetype opcode;
};

// Names that start a statement (Verify, Return, ...); null when `name` is none.
const builtin* find_procedure(std::string_view name);
// Names usable in expressions (SHA256, size, ...); null when `name` is none.
const builtin* find_function(std::string_view name);
