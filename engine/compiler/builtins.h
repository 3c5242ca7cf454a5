#pragma once

#include "script/opcodes.h"

#include <cstdint>
#include <string_view>

// A built-in name: a call of it compiles to its arguments and one opcode.
struct builtin {
    static constexpr std::int32_t any_arity = -1;

    std::string_view name;
    std::int32_t arity;  // any_arity: any number of arguments, possibly none
    opcodetype opcode;
};

// The tables are header-only so that the studio's colouring reads the same
// names without linking the compiler.

// Names that start a statement.
inline constexpr builtin tessel_procedures[] = {
    {"Verify", 1, OP_VERIFY},
    {"CheckSequenceVerify", 1, OP_CHECKSEQUENCEVERIFY},
    {"CheckLocktimeVerify", 1, OP_CHECKLOCKTIMEVERIFY},
    {"CheckSigVerify", 2, OP_CHECKSIGVERIFY},
    {"CheckMultiSigVerify", builtin::any_arity, OP_CHECKMULTISIGVERIFY},
    {"Return", 1, OP_RETURN},
};

// Names usable in expressions.
inline constexpr builtin tessel_functions[] = {
    {"RIPEMD160", 1, OP_RIPEMD160},
    {"SHA1", 1, OP_SHA1},
    {"SHA256", 1, OP_SHA256},
    {"HASH160", 1, OP_HASH160},
    {"HASH256", 1, OP_HASH256},
    {"CheckSig", 2, OP_CHECKSIG},
    {"CheckMultiSig", builtin::any_arity, OP_CHECKMULTISIG},
    {"split", 2, OP_SPLIT},
    {"cat", 2, OP_CAT},
    {"xor", 2, OP_XOR},
    {"Bin2Num", 1, OP_BIN2NUM},
    {"Num2Bin", 2, OP_NUM2BIN},
    {"abs", 1, OP_ABS},
    {"max", 2, OP_MAX},
    {"min", 2, OP_MIN},
    {"within", 3, OP_WITHIN},
    {"depth", 0, OP_DEPTH},
    {"size", 1, OP_SIZE},
};

// The procedure named `name`, or null.
const builtin* find_procedure(std::string_view name);
// The function named `name`, or null.
const builtin* find_function(std::string_view name);
