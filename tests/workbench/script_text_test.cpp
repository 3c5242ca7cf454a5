/*
 * Checks the translation between script text and script bytes in both directions.
 * compile_script_text turns words into bytes, or gives a message and the place of the bad word.
 * script_to_text prints bytes for reading and loses detail, while script_to_exact_text prints
 * words that compile back into the same bytes. Much of the tables turns on push requirements: a
 * word that announces a push obliges the next word to supply that many bytes.
 */
#include "workbench/opcode_table.h"
#include "workbench/script_text.h"

#include <tessel/hex.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// EXPECT_TRUE does not stop the helper, so after a failed compile the caller's own comparison
// still runs and reports too.
std::string compiled_hex(const std::string& text)
{
    const compiled_script_text c = compile_script_text(text);
    EXPECT_TRUE(c.ok) << text << ": " << c.message;
    return encode_hex(c.script.data(), c.script.size());
}

// A failed compile must also leave no partial script, so a caller cannot run the words before the
// bad one by mistake.
std::string compile_error(const std::string& text)
{
    const compiled_script_text c = compile_script_text(text);
    EXPECT_FALSE(c.ok) << text;
    EXPECT_TRUE(c.script.empty());
    return c.message;
}

// The bytes become the script as they stand, with no push opcode put in front, so cut-short pushes
// and undefined opcodes can be built as well.
CScript script_from_hex(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(decode_hex(hex, bytes));
    return CScript(bytes);
}

const std::string wrong_count = "Wrong number of bytes being pushed. Expected:";
const std::string chunks = "Hex numbers expected to be formatted in full-byte chunks (ex: 0x00 instead of 0x0)";

}  // namespace

// A plain number compiles by its size: 1 to 16 are opcodes, 17 to 75 are push lengths (75 gives
// 4b), and from 76 the number itself is pushed, since 4c is already OP_PUSHDATA1. Script numbers
// are little-endian with the sign in the top bit: 1000 is 0x03e8, so 02 e8 03. For -128 the byte
// 80 already uses that bit, so a second byte carries the sign: 02 80 80.
TEST(script_text, words_compile_to_bytes)
{
    const std::string twenty = "0123456789abcdef0123456789abcdef01234567";
    const struct {
        std::string text;
        std::string hex;
    } cases[] = {
        {"", ""},
        {"   # only a comment", ""},
        {"1 2 ADD 3 OP_EQUAL", "5152935387"},
        {"0", "00"},
        {"L", "00"},
        {"75", "4b"},
        {"76", "014c"},
        {"1000", "02e803"},
        {"-1", "4f"},
        {"OP_-1", "4f"},
        // below -1 there is no opcode: a script number is pushed
        {"-2", "0182"},
        {"-5", "0185"},
        {"-127", "01ff"},
        {"-128", "028080"},
        {"-1000", "02e883"},
        {"-0", "00"},
        {"-9223372036854775808", "09000000000000008080"},
        {"16 OP_16", "6060"},
        {"9223372036854775807", "08ffffffffffffff7f"},
        {"L0 OP_DUP", "0076"},
        {"L2 0x0102", "020102"},
        {"L1 0x00", "0100"},
        {"OP_PUSHDATA1 0x03 0x010203", "4c03010203"},
        {"0x4c 0x03 0x010203", "4c03010203"},
        {"OP_PUSHDATA2 0x0100 0xaa", "4d0100aa"},
        {"PUSHDATA4 0x02000000 0xABcd", "4e02000000abcd"},
        {"OP_PUSHDATA1 0x00 OP_DUP", "4c0076"},  // a zero length field asks for nothing
        {"20 0x" + twenty, "14" + twenty},
        {"'abc'", "03616263"},
        {"''", "00"},
        {"DUP OP_DUP", "7676"},
        {"L5", "05"},  // an open requirement at the end is no error
        {"\tOP_1\n\n  OP_2  ", "5152"},
        {"OP_1 # one\nOP_2 # two", "5152"},
        {"0x4c01ff 0xaa", "4c01ffaa"},  // only a one-byte word announces a push
        // Data that meets a requirement announces nothing, even a push-opcode byte.
        {"L1 0x05 OP_DUP", "010576"},
        {"OP_PUSHDATA1 0x01 0x4c OP_DUP", "4c014c76"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compiled_hex(c.text), c.hex) << c.text;
}

// The pushed count is of compiled bytes, not of characters: '' compiles to the single byte 00, so
// 17 '' reports 1, and 76 compiles to 01 4c, so L1 76 reports 2. OP_PUSHDATA2 first requires its
// two-byte length field, which is why 0x03 falls short by one.
TEST(script_text, malformed_words_give_their_messages)
{
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"L76", "Length specifier is too big (>= OP_PUSHDATA1)."},
        {"L99999999999999999999999", "Length specifier is too big (>= OP_PUSHDATA1)."},
        {"0x4", chunks},
        {"0xzz", chunks},
        {"0x", "Error parsing script: 0x"},
        {"OP_1 - OP_2", "Error parsing script: '-' is not a number (write 0 or OP_0 for an empty push)"},
        {"op_dup", "Error parsing script: op_dup"},
        {"OP_INVALIDOPCODE", "Error parsing script: OP_INVALIDOPCODE"},
        {"'a b'", "Error parsing script: 'a b'"},
        {"OP_1\r", "Error parsing script: OP_1\r"},  // a carriage return is part of the word
        {"OP_1 FOO # comment", "Error parsing script: OP_1 FOO "},
        {"L2 0x01 0x02", wrong_count + "2 Pushed:1"},
        {"OP_PUSHDATA2 0x03", wrong_count + "2 Pushed:1"},
        {"L2 OP_DUP", wrong_count + "2 Pushed:1"},
        {"OP_PUSHDATA1 0x02 0xaa", wrong_count + "2 Pushed:1"},
        {"17 ''", wrong_count + "17 Pushed:1"},
        {"L1 76", wrong_count + "1 Pushed:2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compile_error(c.text), c.message) << c.text;
}

// A decimal that does not fit 64 bits used to wrap or saturate silently into
// a different number.
TEST(script_text, decimal_beyond_64_bits_is_rejected)
{
    // This is 2^63, one above the largest signed 64-bit value. The last case is one below the
    // smallest, which itself still compiles.
    EXPECT_EQ(compile_error("9223372036854775808"), "Error parsing script: 9223372036854775808");
    EXPECT_EQ(compile_error("OP_1 99999999999999999999"), "Error parsing script: OP_1 99999999999999999999");
    EXPECT_EQ(compile_error("-9223372036854775809"), "Error parsing script: -9223372036854775809");
}

// Offsets count in the text as given, comments included, although comments are removed before
// parsing. In the last case the two comment lines take 8 characters and "OP_1 " takes 5, giving
// 13; the space ends the word, so it is 'a with length 2. For an unmet push the word named is the
// one that failed to supply the bytes, not the L2 that asked.
TEST(script_text, failures_name_the_word_in_the_text_given)
{
    const struct {
        std::string text;
        std::size_t offset;
        std::size_t length;
    } cases[] = {
        {"OP_DUP OP_DUPP", 7, 7},
        {"L2 OP_DUP", 3, 6},
        {"OP_1 # a comment\n\t0x0 # more", 18, 3},
        {"# x\n# y\nOP_1 'a b' # z", 13, 2},
    };
    for (const auto& c : cases) {
        const compiled_script_text compiled = compile_script_text(c.text);
        EXPECT_FALSE(compiled.ok) << c.text;
        EXPECT_EQ(compiled.error_offset, c.offset) << c.text;
        EXPECT_EQ(compiled.error_length, c.length) << c.text;
    }
}

TEST(script_text, parse_throws_and_comments_are_the_wrappers_job)
{
    // The parser takes "#" for an ordinary word and throws. Removal keeps each line break, so
    // later lines keep their numbers.
    EXPECT_THROW(parse_script_text("OP_1 # x"), std::runtime_error);
    EXPECT_EQ(remove_script_comments("a # b\nc#d\n#e"), "a \nc\n");
}

TEST(script_text, opcode_table_has_both_forms_of_every_named_opcode)
{
    // The key "1" maps to the opcode OP_1 (0x51), not to the byte 01. Lookup is case-sensitive,
    // and OP_UNKNOWN, which script_to_text prints for an undefined byte, is no word that can be
    // read back.
    const auto& table = opcode_table();
    EXPECT_EQ(table.at("OP_DUP"), OP_DUP);
    EXPECT_EQ(table.at("DUP"), OP_DUP);
    EXPECT_EQ(table.at("1"), OP_1);
    EXPECT_EQ(table.at("OP_NOP10"), OP_NOP10);
    EXPECT_EQ(table.at("RESERVED"), OP_RESERVED);
    for (const char* absent : {"OP_INVALIDOPCODE", "INVALIDOPCODE", "OP_UNKNOWN", "op_dup", "op_true"})
        EXPECT_FALSE(table.contains(absent)) << absent;
}

TEST(script_text, aliases_parse_and_print_under_the_usual_names)
{
    const struct {
        const char* words;
        std::string hex;
    } cases[] = {
        {"OP_0 OP_FALSE FALSE", "000000"},
        {"OP_TRUE TRUE", "5151"},
        {"OP_1NEGATE 1NEGATE", "4f4f"},
        {"OP_NOP2 NOP2", "b1b1"},
        {"OP_NOP3 NOP3", "b2b2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compiled_hex(c.words), c.hex) << c.words;
    EXPECT_EQ(compiled_hex("L1 OP_TRUE"), "0151");  // an alias meets a push requirement as a byte
    EXPECT_EQ(script_to_text(script_from_hex("4f51b1b2"), false),
              "-1 1 OP_CHECKLOCKTIMEVERIFY OP_CHECKSEQUENCEVERIFY");
    EXPECT_STREQ(opcode_name(OP_NOP2), "OP_CHECKLOCKTIMEVERIFY");
}

// Pushed data of up to four bytes prints as a script number, longer data as hex: 01 02 is 0x0201 =
// 513, and 81 00 00 80 is 129 with the sign bit set. This text does not compile back: the length 2
// in "2 513" would be read as OP_2. A push cut short prints [error] in place of its data.
TEST(script_text, scripts_print_as_text)
{
    const std::string h20 = "00112233445566778899aabbccddeeff00112233";
    const struct {
        std::string hex;
        std::string text;
    } cases[] = {
        {"76a914" + h20 + "88ac", "OP_DUP OP_HASH160 20 0x" + h20 + " OP_EQUALVERIFY OP_CHECKSIG"},
        {"4c020102", "OP_PUSHDATA1 2 513"},
        {"020102", "2 513"},
        {"00", "0 0"},
        {"4f5160", "-1 1 16"},
        {"0481000080", "4 -129"},  // four bytes read as a script number
        {"04ffffffff", "4 -2147483647"},
        {"050102030405", "5 0x0102030405"},
        {"4d05000102030405", "OP_PUSHDATA2 5 0x0102030405"},
        {"4e0100000080", "OP_PUSHDATA4 1 0"},  // negative zero
        {"4c05", "[error]"},
        {"7601", "OP_DUP [error]"},
        {"ba", "OP_UNKNOWN"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script_to_text(script_from_hex(c.hex), false), c.text) << c.hex;
}

TEST(script_text, signatures_print_with_their_hash_type_when_asked)
{
    // A strict-DER, low-S signature followed by a hash-type byte.
    const std::string der =
        "3044022079be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798"
        "02201ebbe2e1bf8b0c1c3c5d7e4e8b21c1e7a0c1f29cc2bd0d22a0b06f8e0c7c55b4";
    // 0x47 is 71. When decoded, the last byte moves into the brackets but the printed length stays
    // 71. The byte splits into flags and a base type: c3 is 80 (ANYONECANPAY) + 40 (FORKID) + 3
    // (SINGLE), whereas 44 leaves base type 4, which is not defined, so it stays hex.
    const std::string push = "47" + der;  // 71 bytes: der + hash type
    EXPECT_EQ(script_to_text(script_from_hex(push + "41"), true), "71 0x" + der + "[ALL|FORKID]");
    EXPECT_EQ(script_to_text(script_from_hex(push + "c3"), true),
              "71 0x" + der + "[SINGLE|FORKID|ANYONECANPAY]");
    EXPECT_EQ(script_to_text(script_from_hex(push + "01"), true), "71 0x" + der + "[ALL]");
    // Not a defined hash type, not asked to decode, or a provably unspendable script.
    EXPECT_EQ(script_to_text(script_from_hex(push + "44"), true), "71 0x" + der + "44");
    EXPECT_EQ(script_to_text(script_from_hex(push + "41"), false), "71 0x" + der + "41");
    EXPECT_EQ(script_to_text(script_from_hex("6a" + push + "41"), true), "OP_RETURN 71 0x" + der + "41");
    // Well-formed hash type but no DER structure.
    EXPECT_EQ(script_to_text(script_from_hex("050102030441"), true), "5 0x0102030441");
}

// Whatever the bytes, their exact text parses back into them: a table of
// the awkward shapes, then random bytes biased towards push opcodes.
TEST(script_text, exact_text_parses_back_into_any_bytes)
{
    const struct {
        std::string hex;
        std::string text;
    } cases[] = {
        {"", ""},
        {"00", "OP_0"},
        {"0568656c6c6f87", "L5 0x68656c6c6f OP_EQUAL"},
        {"4c03010203", "OP_PUSHDATA1 0x03 0x010203"},
        {"4c00", "OP_PUSHDATA1 0x00"},
        {"4d0100aa", "OP_PUSHDATA2 0x0100 0xaa"},
        {"4e0000000076", "OP_PUSHDATA4 0x00000000 OP_DUP"},
        {"ba", "0xba"},                  // names no opcode
        {"0501", "0x0501"},              // a push cut short
        {"05", "0x05"},                  // a push with none of its data
        {"4d01", "0x4d01"},              // a length field cut short
        {"51ff4c", "OP_1 0xff 0x4c"},
    };
    // A push cut short becomes one hex word. With two or more bytes that word announces nothing; a
    // lone 0x05 does ask for five bytes, but it can only be the last word, where an open
    // requirement is no error.
    for (const auto& c : cases) {
        const CScript script = script_from_hex(c.hex);
        EXPECT_EQ(script_to_exact_text(script), c.text) << c.hex;
        EXPECT_EQ(compiled_hex(script_to_exact_text(script)), c.hex) << c.hex;
    }

    // The fixed seed gives the same scripts on every run, so a failure can be repeated.
    std::mt19937 random(20261215);
    for (int round = 0; round < 20000; ++round) {
        std::vector<unsigned char> bytes(random() % 48);
        // A quarter of the draws fall in 0 to OP_PUSHDATA4, the push opcodes. With at most 47
        // bytes in a script, many of those pushes ask for more than is left, which exercises the
        // cut-short forms.
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random() % 4 == 0 ? random() % (OP_PUSHDATA4 + 1) : random());
        const std::string text = script_to_exact_text(CScript(bytes));
        const compiled_script_text back = compile_script_text(text);
        // ASSERT ends the test at the first bad round, and the message holds the bytes needed to
        // add it to the table above.
        ASSERT_TRUE(back.ok) << encode_hex(bytes) << " -> " << text << ": " << back.message;
        ASSERT_EQ(encode_hex(back.script.data(), back.script.size()), encode_hex(bytes)) << text;
    }
}
