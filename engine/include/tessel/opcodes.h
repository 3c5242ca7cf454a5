#pragma once

#include <cstdint>
#include <string_view>

// Every named opcode of the script dialect, in byte order: the one place the
// enum names, the printed names, the script text notation's words, the
// interpreter's stack-depth checks and what editors say of each opcode come
// from. A row is one of
//   OPCODE(name, byte, depth, effect)
//                             printed as its name ("OP_DUP"); the interpreter
//                             fails with err_stack_underflow before running
//                             it on a main stack of fewer than `depth`
//                             elements. Opcodes whose needs depend on the
//                             flags, the operands or another stack say 0
//                             here and check for themselves. `effect` says
//                             what it takes from the main stack and leaves
//                             there, top last ("x -> x x").
//   NUMBER(name, byte, text)  a number opcode, printed as the number ("16");
//                             it needs nothing from the stack
//   ALIAS(name, same_as)      a second enum name for an opcode listed above
#define TESSEL_OPCODES(OPCODE, NUMBER, ALIAS)                                                                  \
    NUMBER(OP_0, 0x00, "0")                                                                                    \
    ALIAS(OP_FALSE, OP_0)                                                                                      \
    OPCODE(OP_PUSHDATA1, 0x4c, 0, "-> data (its length in the next byte)")                                     \
    OPCODE(OP_PUSHDATA2, 0x4d, 0, "-> data (its length in the next 2 bytes)")                                  \
    OPCODE(OP_PUSHDATA4, 0x4e, 0, "-> data (its length in the next 4 bytes)")                                  \
    NUMBER(OP_1NEGATE, 0x4f, "-1")                                                                             \
    OPCODE(OP_RESERVED, 0x50, 0, "fails the script when it runs")                                              \
    NUMBER(OP_1, 0x51, "1")                                                                                    \
    ALIAS(OP_TRUE, OP_1)                                                                                       \
    NUMBER(OP_2, 0x52, "2")                                                                                    \
    NUMBER(OP_3, 0x53, "3")                                                                                    \
    NUMBER(OP_4, 0x54, "4")                                                                                    \
    NUMBER(OP_5, 0x55, "5")                                                                                    \
    NUMBER(OP_6, 0x56, "6")                                                                                    \
    NUMBER(OP_7, 0x57, "7")                                                                                    \
    NUMBER(OP_8, 0x58, "8")                                                                                    \
    NUMBER(OP_9, 0x59, "9")                                                                                    \
    NUMBER(OP_10, 0x5a, "10")                                                                                  \
    NUMBER(OP_11, 0x5b, "11")                                                                                  \
    NUMBER(OP_12, 0x5c, "12")                                                                                  \
    NUMBER(OP_13, 0x5d, "13")                                                                                  \
    NUMBER(OP_14, 0x5e, "14")                                                                                  \
    NUMBER(OP_15, 0x5f, "15")                                                                                  \
    NUMBER(OP_16, 0x60, "16")                                                                                  \
    /* flow */                                                                                                 \
    OPCODE(OP_NOP, 0x61, 0, "does nothing")                                                                    \
    OPCODE(OP_VER, 0x62, 0, "fails the script when it runs")                                                   \
    OPCODE(OP_IF, 0x63, 0, "cond -> (what follows runs when cond is true)")                                    \
    OPCODE(OP_NOTIF, 0x64, 0, "cond -> (what follows runs when cond is false)")                                \
    OPCODE(OP_VERIF, 0x65, 0, "fails the script, even in a branch not taken")                                  \
    OPCODE(OP_VERNOTIF, 0x66, 0, "fails the script, even in a branch not taken")                               \
    OPCODE(OP_ELSE, 0x67, 0, "switches the branch of the innermost OP_IF")                                     \
    OPCODE(OP_ENDIF, 0x68, 0, "ends the innermost OP_IF")                                                      \
    OPCODE(OP_VERIFY, 0x69, 1, "x -> (fails unless x is true)")                                                \
    OPCODE(OP_RETURN, 0x6a, 0, "fails the script")                                                             \
    /* stack */                                                                                                \
    OPCODE(OP_TOALTSTACK, 0x6b, 1, "x -> (x onto the alternate stack)")                                        \
    OPCODE(OP_FROMALTSTACK, 0x6c, 0, "-> x (from the top of the alternate stack)")                             \
    OPCODE(OP_2DROP, 0x6d, 2, "x1 x2 ->")                                                                      \
    OPCODE(OP_2DUP, 0x6e, 2, "x1 x2 -> x1 x2 x1 x2")                                                           \
    OPCODE(OP_3DUP, 0x6f, 3, "x1 x2 x3 -> x1 x2 x3 x1 x2 x3")                                                  \
    OPCODE(OP_2OVER, 0x70, 4, "x1 x2 x3 x4 -> x1 x2 x3 x4 x1 x2")                                              \
    OPCODE(OP_2ROT, 0x71, 6, "x1 x2 x3 x4 x5 x6 -> x3 x4 x5 x6 x1 x2")                                         \
    OPCODE(OP_2SWAP, 0x72, 4, "x1 x2 x3 x4 -> x3 x4 x1 x2")                                                    \
    OPCODE(OP_IFDUP, 0x73, 1, "x -> x x, or x when x is false")                                                \
    OPCODE(OP_DEPTH, 0x74, 0, "-> n (the number of elements)")                                                 \
    OPCODE(OP_DROP, 0x75, 1, "x ->")                                                                           \
    OPCODE(OP_DUP, 0x76, 1, "x -> x x")                                                                        \
    OPCODE(OP_NIP, 0x77, 2, "x1 x2 -> x2")                                                                     \
    OPCODE(OP_OVER, 0x78, 2, "x1 x2 -> x1 x2 x1")                                                              \
    OPCODE(OP_PICK, 0x79, 2, "xn ... x0 n -> xn ... x0 xn")                                                    \
    OPCODE(OP_ROLL, 0x7a, 2, "xn ... x0 n -> ... x0 xn")                                                       \
    OPCODE(OP_ROT, 0x7b, 3, "x1 x2 x3 -> x2 x3 x1")                                                            \
    OPCODE(OP_SWAP, 0x7c, 2, "x1 x2 -> x2 x1")                                                                 \
    OPCODE(OP_TUCK, 0x7d, 2, "x1 x2 -> x2 x1 x2")                                                              \
    /* splice */                                                                                               \
    OPCODE(OP_CAT, 0x7e, 2, "x1 x2 -> x1x2")                                                                   \
    OPCODE(OP_SPLIT, 0x7f, 2, "x n -> (the first n bytes of x) (the rest)")                                    \
    OPCODE(OP_NUM2BIN, 0x80, 2, "a n -> a in n bytes")                                                         \
    OPCODE(OP_BIN2NUM, 0x81, 1, "x -> x as a minimal number")                                                  \
    OPCODE(OP_SIZE, 0x82, 1, "x -> x (the size of x)")                                                         \
    /* bitwise */                                                                                              \
    OPCODE(OP_INVERT, 0x83, 1, "x -> x with every bit flipped")                                                \
    OPCODE(OP_AND, 0x84, 2, "x1 x2 -> x1 AND x2, bit by bit")                                                  \
    OPCODE(OP_OR, 0x85, 2, "x1 x2 -> x1 OR x2, bit by bit")                                                    \
    OPCODE(OP_XOR, 0x86, 2, "x1 x2 -> x1 XOR x2, bit by bit")                                                  \
    OPCODE(OP_EQUAL, 0x87, 2, "x1 x2 -> 1 when their bytes are equal, else 0")                                 \
    OPCODE(OP_EQUALVERIFY, 0x88, 2, "x1 x2 -> (fails unless their bytes are equal)")                           \
    OPCODE(OP_RESERVED1, 0x89, 0, "fails the script when it runs")                                             \
    OPCODE(OP_RESERVED2, 0x8a, 0, "fails the script when it runs")                                             \
    /* arithmetic */                                                                                           \
    OPCODE(OP_1ADD, 0x8b, 1, "a -> a+1")                                                                       \
    OPCODE(OP_1SUB, 0x8c, 1, "a -> a-1")                                                                       \
    OPCODE(OP_2MUL, 0x8d, 0, "disabled: fails the script")                                                     \
    OPCODE(OP_2DIV, 0x8e, 0, "disabled: fails the script")                                                     \
    OPCODE(OP_NEGATE, 0x8f, 1, "a -> -a")                                                                      \
    OPCODE(OP_ABS, 0x90, 1, "a -> |a|")                                                                        \
    OPCODE(OP_NOT, 0x91, 1, "a -> 1 when a is 0, else 0")                                                      \
    OPCODE(OP_0NOTEQUAL, 0x92, 1, "a -> 0 when a is 0, else 1")                                                \
    OPCODE(OP_ADD, 0x93, 2, "a b -> a+b")                                                                      \
    OPCODE(OP_SUB, 0x94, 2, "a b -> a-b")                                                                      \
    OPCODE(OP_MUL, 0x95, 2, "a b -> a*b")                                                                      \
    OPCODE(OP_DIV, 0x96, 2, "a b -> a/b, rounded toward 0")                                                    \
    OPCODE(OP_MOD, 0x97, 2, "a b -> the remainder of a/b")                                                     \
    OPCODE(OP_LSHIFT, 0x98, 2, "x n -> x shifted left by n bits")                                              \
    OPCODE(OP_RSHIFT, 0x99, 2, "x n -> x shifted right by n bits")                                             \
    OPCODE(OP_BOOLAND, 0x9a, 2, "a b -> 1 when neither is 0, else 0")                                          \
    OPCODE(OP_BOOLOR, 0x9b, 2, "a b -> 1 when either is not 0, else 0")                                        \
    OPCODE(OP_NUMEQUAL, 0x9c, 2, "a b -> 1 when a = b, else 0")                                                \
    OPCODE(OP_NUMEQUALVERIFY, 0x9d, 2, "a b -> (fails unless a = b)")                                          \
    OPCODE(OP_NUMNOTEQUAL, 0x9e, 2, "a b -> 1 when a != b, else 0")                                            \
    OPCODE(OP_LESSTHAN, 0x9f, 2, "a b -> 1 when a < b, else 0")                                                \
    OPCODE(OP_GREATERTHAN, 0xa0, 2, "a b -> 1 when a > b, else 0")                                             \
    OPCODE(OP_LESSTHANOREQUAL, 0xa1, 2, "a b -> 1 when a <= b, else 0")                                        \
    OPCODE(OP_GREATERTHANOREQUAL, 0xa2, 2, "a b -> 1 when a >= b, else 0")                                     \
    OPCODE(OP_MIN, 0xa3, 2, "a b -> the smaller")                                                              \
    OPCODE(OP_MAX, 0xa4, 2, "a b -> the larger")                                                               \
    OPCODE(OP_WITHIN, 0xa5, 3, "x min max -> 1 when min <= x < max, else 0")                                   \
    /* crypto */                                                                                               \
    OPCODE(OP_RIPEMD160, 0xa6, 1, "x -> RIPEMD-160(x)")                                                        \
    OPCODE(OP_SHA1, 0xa7, 1, "x -> SHA-1(x)")                                                                  \
    OPCODE(OP_SHA256, 0xa8, 1, "x -> SHA-256(x)")                                                              \
    OPCODE(OP_HASH160, 0xa9, 1, "x -> RIPEMD-160(SHA-256(x))")                                                 \
    OPCODE(OP_HASH256, 0xaa, 1, "x -> SHA-256(SHA-256(x))")                                                    \
    OPCODE(OP_CODESEPARATOR, 0xab, 0, "signatures commit only to the script after it")                         \
    OPCODE(OP_CHECKSIG, 0xac, 2, "sig key -> 1 when sig verifies with key, else 0")                            \
    OPCODE(OP_CHECKSIGVERIFY, 0xad, 2, "sig key -> (fails unless sig verifies with key)")                      \
    OPCODE(OP_CHECKMULTISIG, 0xae, 1, "dummy sig1 .. sigm m key1 .. keyn n -> 1 when every sig verifies, else 0") \
    OPCODE(OP_CHECKMULTISIGVERIFY, 0xaf, 1, "dummy sig1 .. sigm m key1 .. keyn n -> (fails unless every sig verifies)") \
    /* expansion */                                                                                            \
    OPCODE(OP_NOP1, 0xb0, 0, "does nothing: kept for upgrades")                                                \
    OPCODE(OP_CHECKLOCKTIMEVERIFY, 0xb1, 0, "t -> t (fails unless the lock time has reached t)")               \
    OPCODE(OP_CHECKSEQUENCEVERIFY, 0xb2, 0, "n -> n (fails unless the input's sequence has reached n)")        \
    ALIAS(OP_NOP2, OP_CHECKLOCKTIMEVERIFY)                                                                     \
    ALIAS(OP_NOP3, OP_CHECKSEQUENCEVERIFY)                                                                     \
    OPCODE(OP_NOP4, 0xb3, 0, "does nothing: kept for upgrades")                                                \
    OPCODE(OP_NOP5, 0xb4, 0, "does nothing: kept for upgrades")                                                \
    OPCODE(OP_NOP6, 0xb5, 0, "does nothing: kept for upgrades")                                                \
    OPCODE(OP_NOP7, 0xb6, 0, "does nothing: kept for upgrades")                                                \
    OPCODE(OP_NOP8, 0xb7, 0, "does nothing: kept for upgrades")                                                \
    OPCODE(OP_NOP9, 0xb8, 0, "does nothing: kept for upgrades")                                                \
    OPCODE(OP_NOP10, 0xb9, 0, "does nothing: kept for upgrades")                                               \
    OPCODE(OP_INVALIDOPCODE, 0xff, 0, "fails the script")

// The one-byte opcodes. Values without a name of their own (direct pushes,
// unassigned bytes) are still valid opcodetype values.
enum opcodetype : std::uint32_t {
// Makes an enumerator from a named row, so the OP_DUP row becomes OP_DUP = 0x76 with its depth and
// effect dropped. The comma has to be part of the helper, because the table puts no separator
// between rows. Effect texts may hold commas only because they are string literals; an unquoted
// comma would count as a further macro argument and stop the build.
#define TESSEL_OPCODE_ENUM(name, byte, depth, effect) name = byte,
// The enumerator takes the opcode byte, not the number the opcode pushes: OP_16 is 0x60, which is
// 96. For OP_1NEGATE and OP_1 to OP_16 the number is the byte minus 0x50, so 0x60 gives 16 and
// 0x4f gives -1. OP_0 does not fit this rule, as its byte is 0x00, and code that converts between
// the two must treat it apart.
#define TESSEL_NUMBER_ENUM(name, byte, text) name = byte,
// Sets an alias to an enumerator that already exists, so OP_NOP2 becomes 0xb1 through
// OP_CHECKLOCKTIMEVERIFY. An enumerator can be used only after its own definition, so an ALIAS row
// placed above its target does not compile. Both names are then the same value: a switch that has
// a case for each of them is rejected as a duplicate, and a comparison cannot tell which name was
// written.
#define TESSEL_ALIAS_ENUM(name, same_as) name = same_as,
    // Expands to the whole enumerator list; the comma left after the last row is allowed in an
    // enum. The enum's fixed 32-bit underlying type is what lets a byte without a name, such as
    // 0x05 for a direct push of five bytes, be cast to opcodetype and keep its value. The enum is
    // unscoped, so each row's name lands in the global namespace and must not clash with another
    // name there.
    TESSEL_OPCODES(TESSEL_OPCODE_ENUM, TESSEL_NUMBER_ENUM, TESSEL_ALIAS_ENUM)
#undef TESSEL_OPCODE_ENUM
#undef TESSEL_NUMBER_ENUM
#undef TESSEL_ALIAS_ENUM
};

// One opcode of the table: `name` is how scripts print it ("OP_DUP", "16"),
// `enum_name` the enumerator that stands for it ("OP_DUP", "OP_16"),
// `depth` the main-stack depth the interpreter checks before running it,
// `effect` what it takes from the main stack and leaves there.
struct opcode_info {
    // The key to search by, because an entry's index in opcode_list is not its byte. The table has
    // no rows for 0x01 to 0x4b or for 0xba to 0xfe, so OP_PUSHDATA1 (0x4c) sits at index 1 and
    // OP_DUP (0x76) at index 43. Values rise strictly through the list, which allows a binary
    // search; a new row in the wrong place or with a repeated byte would break that without a
    // compile error.
    opcodetype value;
    // For OPCODE rows this is the enumerator's own spelling, made with the # operator, so renaming
    // an enumerator also changes the printed word. For NUMBER rows it is the row's text, so a
    // search of this field finds "16" but not "OP_16". The view refers to a string literal, which
    // lives as long as the program, so copies of an entry can be kept freely.
    std::string_view name;
    // Equals name for OPCODE rows and differs for NUMBER rows: the entry for byte 0x4f has name
    // "-1" and enum_name "OP_1NEGATE". Code that has to match the source spelling of an opcode
    // should compare this field. Second names such as OP_TRUE do not appear here, because alias
    // rows add nothing to opcode_list; they have to be looked up in opcode_aliases.
    std::string_view enum_name;
    // A lower bound, not the full need of each opcode. OP_PICK says 2, yet with n = 3 it reads x3
    // x2 x1 x0 n, five elements, and OP_CHECKMULTISIG says 1 though a 2-of-3 check takes eight:
    // the dummy, two signatures, m, three keys and n. Zero therefore does not mean that an opcode
    // takes nothing; OP_IF has 0 and consumes a condition. The largest depth in the table is 6,
    // for OP_2ROT, and one above 255 would not compile in the braced initializer.
    std::uint8_t depth;
    // Text for people, without a fixed grammar: many rows use an arrow between what is taken and
    // what is left, but others, such as OP_NOP and OP_RETURN, are plain phrases with no arrow.
    // Code that splits on "->" must cope with its absence. For a NUMBER row the text is built by
    // joining adjacent literals, so "-> " and "16" become "-> 16"; this works only while the row's
    // text is a string literal and not a variable.
    std::string_view effect;
};

// The table's opcodes in byte order, one entry each (aliases are left out).
inline constexpr opcode_info opcode_list[] = {
#define TESSEL_OPCODE_INFO(name, byte, depth, effect) {name, #name, #name, depth, effect},
#define TESSEL_NUMBER_INFO(name, byte, text) {name, text, #name, 0, "-> " text},
#define TESSEL_ALIAS_INFO(name, same_as)
    TESSEL_OPCODES(TESSEL_OPCODE_INFO, TESSEL_NUMBER_INFO, TESSEL_ALIAS_INFO)
#undef TESSEL_OPCODE_INFO
#undef TESSEL_NUMBER_INFO
#undef TESSEL_ALIAS_INFO
};

// The second names of opcodes (OP_FALSE, OP_TRUE, OP_NOP2, OP_NOP3): words
// the script text notation accepts, never printed.
struct opcode_alias {
    // Holds the same number as the opcode the alias stands for: the OP_TRUE entry has 0x51, the
    // value of OP_1. Looking this value up in opcode_list therefore gives the main entry, with its
    // printed name, depth and effect, so an alias needs no copy of them. It also means that text
    // read as OP_TRUE and printed again comes out as "1".
    opcodetype value;
    // The spelling of the alias itself, not of its target, again taken from the row with the #
    // operator. The target's name is not stored; it is reached through value. Like the views in
    // opcode_info, this one refers to a literal with static lifetime.
    std::string_view name;
};

// The reverse selection of opcode_list: the OPCODE and NUMBER helpers expand to nothing and only
// ALIAS rows leave an entry. Entries follow the table's order, giving OP_FALSE, OP_TRUE, OP_NOP2
// and OP_NOP3. The array takes its size from these rows, so at least one ALIAS row has to remain,
// since an array of no elements does not compile. A new alias needs only its row in the table.
inline constexpr opcode_alias opcode_aliases[] = {
#define TESSEL_OPCODE_ALIAS(name, byte, depth, effect)
#define TESSEL_NUMBER_ALIAS(name, byte, text)
#define TESSEL_ALIAS_ALIAS(name, same_as) {name, #name},
    TESSEL_OPCODES(TESSEL_OPCODE_ALIAS, TESSEL_NUMBER_ALIAS, TESSEL_ALIAS_ALIAS)
#undef TESSEL_OPCODE_ALIAS
#undef TESSEL_NUMBER_ALIAS
#undef TESSEL_ALIAS_ALIAS
};

// The printed name of an opcode: "0", "-1" and "1".."16" for the number
// opcodes, "OP_..." for the rest, "OP_UNKNOWN" for direct pushes, unassigned
// bytes and anything above 0xff. The result is a static string.
const char* opcode_name(unsigned opcode);
