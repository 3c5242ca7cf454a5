/*
 * Checks how values streamed into an instruction_stream become elements, how elements are tied to
 * statements, and which bytes get_script makes of them.
 */
#include <tessel/instruction_stream.h>
#include <tessel/script_num.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::vector<unsigned char> bytes_of(const instruction_stream& code)
{
    CScript script;
    code.get_script(script);
    return {script.begin(), script.end()};
}

}  // namespace

TEST(InstructionStream, NumbersAreDataExceptZero)
{
    std::vector<stmt> map;
    instruction_stream code(map);
    code << 0 << 1 << CScriptNum(0) << -1 << 16;
    ASSERT_EQ(code.elements.size(), 5u);
    EXPECT_TRUE(code.elements[0] == OP_0);
    EXPECT_FALSE(code.elements[2] == OP_0);  // an empty data push is not the opcode
    // OP_0 and the empty push both become the single byte 00; -1 is 81, with the sign in the top
    // bit.
    EXPECT_EQ(bytes_of(code), (std::vector<unsigned char>{0x00, 0x01, 0x01, 0x00, 0x01, 0x81, 0x01, 0x10}));
}

TEST(InstructionStream, ElementsBelongToTheLatestStatement)
{
    std::vector<stmt> map;
    instruction_stream code(map);
    code << OP_DUP;
    code.declare_stmt_start(stmt{});
    code << OP_DUP;
    code.declare_stmt_start(stmt{});
    code << std::vector<unsigned char>{7};
    EXPECT_EQ(map.size(), 2u);
    // -1 marks an element added before any statement was declared.
    EXPECT_EQ(code.elements[0].statement, -1);
    EXPECT_EQ(code.elements[1].statement, 0);
    EXPECT_EQ(code.elements[2].statement, 1);
}

TEST(InstructionStream, ScriptUsesTheShortestPushes)
{
    std::vector<stmt> map;
    instruction_stream code(map);
    code << std::vector<unsigned char>(76, 0xaa);
    const auto bytes = bytes_of(code);
    ASSERT_EQ(bytes.size(), 78u);
    // 75 bytes is the most a direct push can hold, so 76 need OP_PUSHDATA1 and a length byte: 2 +
    // 76 = 78.
    EXPECT_EQ(bytes[0], 0x4c);
    EXPECT_EQ(bytes[1], 76);

    // An opcode takes one byte in a script, and 0x100 does not fit.
    code.elements.assign(1, script_element(static_cast<opcodetype>(0x100)));
    CScript script;
    EXPECT_THROW(code.get_script(script), std::runtime_error);
}
