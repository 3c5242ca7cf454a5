/*
 * Checks scripts as byte strings: naming opcodes, building scripts from pushes, numbers and
 * opcodes, copying and moving them, and reading them back one operation at a time. Reading and
 * erasing both depend on operation boundaries, so a byte inside pushed data must not be taken for
 * an opcode. Expected results are mostly written as hex.
 */
#include "test_util.h"

#include <tessel/script.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(OpcodeName, PrintedNames)
{
    // Direct push sizes such as 14 and 4b have no name of their own, and a value past one byte,
    // 256, also gets OP_UNKNOWN rather than an error.
    const struct {
        unsigned opcode;
        const char* name;
    } cases[] = {
        {0x00, "0"},           {0x14, "OP_UNKNOWN"},   {0x4b, "OP_UNKNOWN"},
        {0x4c, "OP_PUSHDATA1"}, {0x4e, "OP_PUSHDATA4"}, {0x4f, "-1"},
        {0x50, "OP_RESERVED"}, {0x51, "1"},            {0x60, "16"},
        {0x61, "OP_NOP"},      {0x7e, "OP_CAT"},       {0x8d, "OP_2MUL"},
        {0xa5, "OP_WITHIN"},   {0xb0, "OP_NOP1"},      {0xb1, "OP_CHECKLOCKTIMEVERIFY"},
        {0xb9, "OP_NOP10"},    {0xba, "OP_UNKNOWN"},   {0xff, "OP_INVALIDOPCODE"},
        {256, "OP_UNKNOWN"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(opcode_name(c.opcode), c.name) << std::hex << c.opcode;
}

TEST(CScript, PushUsesTheShortestForm)
{
    // Lengths up to 75 are their own opcode. From 76 on, 4c takes a one-byte length, 4d two bytes
    // and 4e four, low byte first: 256 becomes 4d 00 01.
    const struct {
        std::size_t size;
        std::string prefix;
    } cases[] = {
        {0, "00"}, {1, "01"}, {75, "4b"}, {76, "4c4c"}, {255, "4cff"}, {256, "4d0001"},
        {65535, "4dffff"}, {65536, "4e00000100"},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> data(c.size, 0xab);
        CScript script;
        script.append_push(data);
        const auto bytes = std::vector<unsigned char>(script.begin(), script.end());
        // This must stop the test on a mismatch, since the next line slices the prefix off and
        // would run past the end of a shorter result.
        ASSERT_EQ(bytes.size(), c.prefix.size() / 2 + c.size);
        EXPECT_EQ(to_hex({bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size() / 2)}), c.prefix);
    }
}

TEST(CScript, AppendNumber)
{
    // -1 and 0 to 16 have opcodes of their own. Other values become a push of the number's bytes:
    // 17 is 01 11, and 128 needs two bytes, so 02 80 00.
    const struct {
        std::int64_t n;
        const char* hex;
    } cases[] = {
        {-1, "4f"}, {0, "00"}, {1, "51"}, {16, "60"}, {17, "0111"}, {-2, "0182"},
        {127, "017f"}, {128, "028000"}, {-128, "028080"}, {255, "02ff00"}, {256, "020001"},
    };
    for (const auto& c : cases) {
        CScript script;
        script.append_number(c.n);
        EXPECT_EQ(to_hex({script.begin(), script.end()}), c.hex) << c.n;
    }
}

TEST(CScript, AppendOpcodeRejectsValuesOutsideAByte)
{
    CScript script;
    EXPECT_THROW(script.append_opcode(256), std::runtime_error);
    EXPECT_THROW(script.append_opcode(-1), std::runtime_error);
    try {
        script.append_opcode(300);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CScript::operator<<(): invalid opcode");
    }
    // A refused opcode must leave nothing behind in the script, even after three attempts.
    EXPECT_TRUE(script.empty());
}

TEST(CScript, ValueSemanticsAcrossTheInlineLimit)
{
    for (std::size_t size : {0u, 1u, 28u, 29u, 300u}) {
        CScript a;
        // The byte values wrap after 255, so the 300-byte script repeats its start; the check at
        // the end of the loop applies the same cast.
        for (std::size_t i = 0; i < size; ++i)
            a.push_back(static_cast<unsigned char>(i));
        CScript copy = a;
        EXPECT_EQ(copy, a);
        CScript moved = std::move(copy);
        EXPECT_EQ(moved, a);
        // The moved-from script must be empty, which is more than the standard library promises
        // for its own types in general.
        EXPECT_TRUE(copy.empty());
        CScript assigned;
        // The target holds a push of 1000 beforehand, so assignment has to replace the old
        // content, including when the new content is empty.
        assigned.append_number(1000);
        assigned = moved;
        EXPECT_EQ(assigned, a);
        // Appending a script's own bytes to itself must survive reallocation.
        assigned.append(assigned.begin(), assigned.end());
        ASSERT_EQ(assigned.size(), 2 * size);
        for (std::size_t i = 0; i < size; ++i)
            EXPECT_EQ(assigned[size + i], static_cast<unsigned char>(i));
    }
}

TEST(NextOp, ReadsPushesAndStopsOnTruncation)
{
    const struct {
        const char* hex;
        bool ok;
        unsigned opcode;
        const char* data;
    } cases[] = {
        {"76", true, 0x76, ""},
        {"00", true, 0x00, ""},
        {"020102", true, 0x02, "0102"},
        {"4c020102", true, 0x4c, "0102"},
        {"4d0200aabb", true, 0x4d, "aabb"},
        {"4e01000000cc", true, 0x4e, "cc"},
        {"4c0501 02", false, 0xff, ""},  // data runs past the end
        {"4d01", false, 0xff, ""},       // length field truncated
        {"", false, 0xff, ""},
    };
    for (const auto& c : cases) {
        std::string hex = c.hex;
        std::erase(hex, ' ');
        const CScript script = script_from_hex(hex);
        const unsigned char* pos = script.begin();
        opcodetype opcode = OP_NOP;
        // One stale byte in data, and OP_NOP in opcode, show that next_op overwrites both even
        // when it fails: the failing rows expect 0xff and no data.
        std::vector<unsigned char> data{9};
        EXPECT_EQ(next_op(script, pos, opcode, &data), c.ok) << c.hex;
        EXPECT_EQ(opcode, c.opcode) << c.hex;
        EXPECT_EQ(to_hex(data), c.data) << c.hex;
    }
}

TEST(EraseOccurrences, OnlyAtOperationBoundaries)
{
    // Matching goes operation by operation. In 0201027602010276 the pattern 020102 is a whole push
    // that occurs twice, and the two 76 opcodes between and after are kept. An empty pattern
    // removes nothing instead of matching everywhere.
    const struct {
        const char* script;
        const char* pattern;
        int removed;
        const char* result;
    } cases[] = {
        {"76a976", "76", 2, "a9"},
        {"03767676", "76", 0, "03767676"},      // inside another push's data
        {"0201027602010276", "020102", 2, "7676"},
        {"020102020102", "020102", 2, ""},      // back to back
        {"7676", "", 0, "7676"},
        {"764c05", "76", 1, "4c05"},            // a truncated tail is kept
    };
    for (const auto& c : cases) {
        CScript script = script_from_hex(c.script);
        EXPECT_EQ(erase_occurrences(script, script_from_hex(c.pattern)), c.removed) << c.script;
        EXPECT_EQ(to_hex({script.begin(), script.end()}), c.result) << c.script;
    }
}

TEST(CScript, ProvablyUnspendable)
{
    EXPECT_TRUE(is_provably_unspendable(script_from_hex("6a")));
    // 6a counts only as the first byte here; with 51 in front the script is not reported.
    EXPECT_FALSE(is_provably_unspendable(script_from_hex("516a")));
    EXPECT_FALSE(is_provably_unspendable(CScript()));
    // Length alone is enough: these bytes are all no-ops, but there are 10001 of them, one more
    // than the 10000-byte script limit.
    const std::vector<unsigned char> big(10001, 0x61);
    EXPECT_TRUE(is_provably_unspendable(CScript(big)));
}
