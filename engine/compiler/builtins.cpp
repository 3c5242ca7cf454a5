#include "compiler/builtins.h"

#include <map>
#include <string>

namespace {

using builtin_table = std::map<std::string, builtin, std::less<>>;

const builtin* find(const builtin_table& table, std::string_view name)
{
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

const builtin* find_procedure(std::string_view name)
{
    static const builtin_table procedures{
        {"Verify", {1, OP_VERIFY}},
        {"CheckSequenceVerify", {1, OP_CHECKSEQUENCEVERIFY}},
        {"CheckLocktimeVerify", {1, OP_CHECKLOCKTIMEVERIFY}},
        {"CheckSigVerify", {2, OP_CHECKSIGVERIFY}},
        {"CheckMultiSigVerify", {builtin::any_arity, OP_CHECKMULTISIGVERIFY}},
        {"Return", {1, OP_RETURN}},
    };
    return find(procedures, name);
}

const builtin* find_function(std::string_view name)
{
    static const builtin_table functions{
        {"RIPEMD160", {1, OP_RIPEMD160}},
        {"SHA1", {1, OP_SHA1}},
        {"SHA256", {1, OP_SHA256}},
        {"HASH160", {1, OP_HASH160}},
        {"HASH256", {1, OP_HASH256}},
        {"CheckSig", {2, OP_CHECKSIG}},
        {"CheckMultiSig", {builtin::any_arity, OP_CHECKMULTISIG}},
        {"split", {2, OP_SPLIT}},
        {"cat", {2, OP_CAT}},
        {"xor", {2, OP_XOR}},
        {"Bin2Num", {1, OP_BIN2NUM}},
        {"Num2Bin", {2, OP_NUM2BIN}},
        {"abs", {1, OP_ABS}},
        {"max", {2, OP_MAX}},
        {"min", {2, OP_MIN}},
        {"within", {3, OP_WITHIN}},
        {"depth", {0, OP_DEPTH}},
        {"size", {1, OP_SIZE}},
    };
    return find(functions, name);
}
