#include "script/opcodes.h"

#include <array>

namespace {

// Index = opcode value; null entries print as "OP_UNKNOWN".
constexpr std::array<const char*, 256> make_names()
{
    std::array<const char*, 256> n{};
    n[0x00] = "0";
    n[0x4c] = "OP_PUSHDATA1";
    n[0x4d] = "OP_PUSHDATA2";
    n[0x4e] = "OP_PUSHDATA4";
    n[0x4f] = "-1";
    n[0x50] = "OP_RESERVED";
    constexpr const char* digits[16] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                        "9", "10", "11", "12", "13", "14", "15", "16"};
    for (int i = 0; i < 16; ++i)
        n[0x51 + i] = digits[i];

    constexpr const char* named[] = {
        // 0x61
        "OP_NOP", "OP_VER", "OP_IF", "OP_NOTIF", "OP_VERIF", "OP_VERNOTIF",
        "OP_ELSE", "OP_ENDIF", "OP_VERIFY", "OP_RETURN",
        // 0x6b
        "OP_TOALTSTACK", "OP_FROMALTSTACK", "OP_2DROP", "OP_2DUP", "OP_3DUP",
        "OP_2OVER", "OP_2ROT", "OP_2SWAP", "OP_IFDUP", "OP_DEPTH", "OP_DROP",
        "OP_DUP", "OP_NIP", "OP_OVER", "OP_PICK", "OP_ROLL", "OP_ROT",
        "OP_SWAP", "OP_TUCK",
        // 0x7e
        "OP_CAT", "OP_SPLIT", "OP_NUM2BIN", "OP_BIN2NUM", "OP_SIZE",
        // 0x83
        "OP_INVERT", "OP_AND", "OP_OR", "OP_XOR", "OP_EQUAL", "OP_EQUALVERIFY",
        "OP_RESERVED1", "OP_RESERVED2",
        // 0x8b
        "OP_1ADD", "OP_1SUB", "OP_2MUL", "OP_2DIV", "OP_NEGATE", "OP_ABS",
        "OP_NOT", "OP_0NOTEQUAL", "OP_ADD", "OP_SUB", "OP_MUL", "OP_DIV",
        "OP_MOD", "OP_LSHIFT", "OP_RSHIFT",
        // 0x9a
        "OP_BOOLAND", "OP_BOOLOR", "OP_NUMEQUAL", "OP_NUMEQUALVERIFY",
        "OP_NUMNOTEQUAL", "OP_LESSTHAN", "OP_GREATERTHAN", "OP_LESSTHANOREQUAL",
        "OP_GREATERTHANOREQUAL", "OP_MIN", "OP_MAX", "OP_WITHIN",
        // 0xa6
        "OP_RIPEMD160", "OP_SHA1", "OP_SHA256", "OP_HASH160", "OP_HASH256",
        "OP_CODESEPARATOR", "OP_CHECKSIG", "OP_CHECKSIGVERIFY",
        "OP_CHECKMULTISIG", "OP_CHECKMULTISIGVERIFY", "OP_NOP1",
        // 0xb1
        "OP_CHECKLOCKTIMEVERIFY", "OP_CHECKSEQUENCEVERIFY",
        // 0xb3
        "OP_NOP4", "OP_NOP5", "OP_NOP6", "OP_NOP7", "OP_NOP8", "OP_NOP9", "OP_NOP10",
    };
    static_assert(sizeof(named) / sizeof(named[0]) == 0xb9 - 0x61 + 1);
    for (unsigned i = 0; i < sizeof(named) / sizeof(named[0]); ++i)
        n[0x61 + i] = named[i];
    n[0xff] = "OP_INVALIDOPCODE";
    return n;
}

constexpr auto names = make_names();

}  // namespace

const char* opcode_name(unsigned opcode)
{
    if (opcode >= names.size() || names[opcode] == nullptr)
        return "OP_UNKNOWN";
    return names[opcode];
}
