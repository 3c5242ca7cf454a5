#pragma once

#include <tessel/opcodes.h>

#include <array>
#include <cstdint>
#include <string_view>

// The words Tessel gives a meaning: the compiler's lexer and built-ins read
// them from here, and so does the studio's colouring, so an editor colours
// exactly the words the compiler knows. Header-only, so reading them needs no
// link against the compiler.

// The words of the Tessel grammar; none of them is an identifier.
inline constexpr std::array<std::string_view, 7> tessel_keywords{"if", "else", "for", "in", "and", "or", "Assert"};

// Words that name values rather than variables: the two boolean constants,
// and the top of the main stack, which can be read and assigned.
inline constexpr std::string_view tessel_true = "true";
inline constexpr std::string_view tessel_false = "false";
inline constexpr std::string_view tessel_tos = "tos";
inline constexpr std::array<std::string_view, 3> tessel_value_words{tessel_true, tessel_false, tessel_tos};

// A built-in name: a call of it compiles to its arguments and one opcode.
struct builtin {
    static constexpr std::int32_t any_arity = -1;

    std::string_view name;
    std::int32_t arity;  // any_arity: any number of arguments, possibly none
    opcodetype opcode;
};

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
