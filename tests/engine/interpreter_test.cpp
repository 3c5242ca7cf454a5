/*
 * Drives the script interpreter with small hex scripts and compares everything a run leaves
 * behind: return value, error code, both stacks and the open conditionals. Most tests are tables
 * of rows that go through check, which decodes the hex, evaluates it from empty state with the
 * base signature checker and compares the results as text. Where a table cannot show enough, a
 * test calls the interpreter itself: with a checker that records its calls, with state carried
 * from one call to the next, or with scripts built to sit on a size limit. The expected stacks of
 * failing rows matter as much as the successes, since they pin down which operands an opcode has
 * already popped when it gives up.
 */
#include "test_util.h"

#include <tessel/interpreter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t D = engine_default_flags;
// 0x21 is a push of 33 bytes: the prefix byte and 32 zero bytes. The push opcode is part of the
// string, so a row can splice the key straight between opcodes, while the expected stacks spell
// the element without the leading 21.
const std::string key02 = "21" "02" + std::string(64, '0');  // push of a compressed key
const std::string key04 = "21" "04" + std::string(64, '0');  // 33 bytes claiming uncompressed
// 09 pushes the nine bytes that follow: a sequence of 6 bytes holding the integers R = 1 and S =
// 1, then the hash type 0x41, which is 0x01 (ALL) with 0x40 (FORKID).
const std::string low_s_sig = "09" "300602010102010141";      // strict DER, S = 1, ALL|FORKID

// The output arguments of one evaluation kept together, so that the state after a failure can be
// compared as well as the state after a success.
struct result {
    bool ok;
    ScriptError_t error;
    script_stack stack;
    script_stack altstack;
    std::vector<bool> exec;
};

// Runs a script from empty stacks with no conditional open. The base checker accepts no signature
// or lock time in the rows below, so they show how the interpreter handles a refusal; acceptance
// needs recording_checker.
result eval(const CScript& script, std::uint32_t flags)
{
    // The braces zero ok and error; without them both would start out indeterminate.
    result r{};
    r.ok = EvalScript(r.stack, r.altstack, r.exec, script, flags, BaseSignatureChecker(), &r.error);
    return r;
}

// Takes the string by value because the blanks are erased in place. Rows can therefore group
// opcodes and pushes with blanks freely, but with no other separator.
result eval_hex(std::string hex, std::uint32_t flags)
{
    std::erase(hex, ' ');
    return eval(script_from_hex(hex), flags);
}

// One table row. The last two members have defaults, so a row that names neither also asserts that
// the alt stack is empty and that no conditional is left open.
struct eval_case {
    const char* name;
    std::string script;
    std::uint32_t flags;
    ScriptError_t error;  // err_ok: the script must run
    // Elements are in hex from the bottom up, separated by commas. An empty element prints as <>,
    // which keeps a stack holding one false value apart from an empty stack, written as an empty
    // string.
    std::string stack;     // main stack afterwards, as stack_text prints it
    std::string altstack = "";
    std::string open = "";  // the open conditionals, outermost first: 1 executing, 0 skipping
};

// Gives one digit per open conditional in the vector's order. For 51 63 00 64 52 67 53 the outer
// branch runs (1), the inner NOTIF runs until the ELSE turns it off (0), and the text is 10.
std::string conditions_text(const std::vector<bool>& exec)
{
    std::string text;
    for (const bool executing : exec)
        text += executing ? '1' : '0';
    return text;
}

// The whole state a row leaves, not only the main stack: an opcode that
// leaves the other stack or a conditional behind must not pass.
void check(const eval_case& c)
{
    // The comparisons are EXPECT rather than ASSERT, so one bad row reports each difference under
    // its name and the rows after it still run.
    const result r = eval_hex(c.script, c.flags);
    EXPECT_EQ(r.ok, c.error == err_ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(stack_text(r.stack), c.stack) << c.name;
    EXPECT_EQ(stack_text(r.altstack), c.altstack) << c.name;
    EXPECT_EQ(conditions_text(r.exec), c.open) << c.name;
}

}  // namespace

TEST(EvalScript, StackOperations)
{
    // 51 to 60 push the numbers 1 to 16, 4f pushes -1 (byte 81) and 00 pushes an empty element.
    // PICK and ROLL count down from the top starting at 0: in 51 52 53 52 7a the index 2 is popped
    // and selects the 1, which moves to the top and leaves 02,03,01. An index that is out of range
    // is already popped when the error comes, while one too long to be read as a number stays on
    // the stack.
    const eval_case cases[] = {
        {"2dup", "51 52 6e", 0, err_ok, "01,02,01,02"},
        {"3dup", "51 52 53 6f", 0, err_ok, "01,02,03,01,02,03"},
        {"2over", "51 52 53 54 70", 0, err_ok, "01,02,03,04,01,02"},
        {"2rot", "51 52 53 54 55 56 71", 0, err_ok, "03,04,05,06,01,02"},
        {"2swap", "51 52 53 54 72", 0, err_ok, "03,04,01,02"},
        {"ifdup false", "00 73", 0, err_ok, "<>"},
        {"ifdup true", "51 73", 0, err_ok, "01,01"},
        {"ifdup negative zero", "0180 73", 0, err_ok, "80"},
        {"depth", "51 51 74", 0, err_ok, "01,01,02"},
        {"nip", "51 52 77", 0, err_ok, "02"},
        {"over", "51 52 78", 0, err_ok, "01,02,01"},
        {"pick", "51 52 53 52 79", 0, err_ok, "01,02,03,01"},
        {"roll", "51 52 53 52 7a", 0, err_ok, "02,03,01"},
        {"rot", "51 52 53 7b", 0, err_ok, "02,03,01"},
        {"swap", "51 52 7c", 0, err_ok, "02,01"},
        {"tuck", "51 52 7d", 0, err_ok, "02,01,02"},
        {"2drop", "51 52 53 6d", 0, err_ok, "01"},
        {"alt round trip", "51 6b 52 6c", 0, err_ok, "02,01"},
        {"left on the alt stack", "51 52 6b 53 6b", 0, err_ok, "01", "02,03"},
        {"pick past the bottom pops the index", "51 51 79", 0, err_stack_underflow, "01"},
        {"pick of a negative index", "51 4f 79", 0, err_stack_underflow, "01"},
        {"pick with a 5-byte index", "51 050102030405 79", 0, err_unknown, "01,0102030405"},
        {"drop on empty", "75", 0, err_stack_underflow, ""},
        {"2rot short", "51 52 53 54 55 71", 0, err_stack_underflow, "01,02,03,04,05"},
        {"toaltstack on empty", "6b", 0, err_stack_underflow, ""},
        {"fromaltstack on empty", "51 6c", 0, err_altstack_underflow, "01"},
    };
    for (const auto& c : cases)
        check(c);
}

// Every opcode that takes operands, by how many it takes: one short, it
// fails with err_stack_underflow before touching the stack.
TEST(EvalScript, OpcodesShortOfOperandsLeaveTheStack)
{
    // Opcodes are grouped by the smallest stack they accept. The multisig opcodes ae and af stand
    // under one operand because an empty stack is already too short for the key count; how many
    // more they need depends on the counts they read. The blank that ends the first half of the
    // split literal keeps the spacing even for the loop below.
    const struct {
        std::size_t operands;
        std::string opcodes;
    } groups[] = {
        {1, "69 6b 73 75 76 81 82 83 8b 8c 8f 90 91 92 a6 a7 a8 a9 aa ae af"},
        {2, "6d 6e 77 78 79 7a 7c 7d 7e 7f 80 84 85 86 87 88 93 94 95 96 97 98 99 9a 9b 9c 9d 9e 9f a0 a1 a2 a3 a4 "
            "ac ad"},
        {3, "6f 7b a5"},
        {4, "70 72"},
        {6, "71"},
    };
    for (const auto& group : groups) {
        std::string below;
        std::string expected;
        // Starting at 1 makes one push fewer than the opcode needs: none for the first group, five
        // for 2ROT (71).
        for (std::size_t i = 1; i < group.operands; ++i) {
            below += "51";
            expected += expected.empty() ? "01" : ",01";
        }
        // Each opcode takes three characters, two digits and a blank. For "70 72" the offsets are
        // 0 and 3, and 6 is past the end, so the last opcode needs no blank after it.
        for (std::size_t at = 0; at < group.opcodes.size(); at += 3) {
            const std::string opcode = group.opcodes.substr(at, 2);
            // The row keeps a bare pointer as its name, which is valid here because opcode
            // outlives the call.
            check({opcode.c_str(), below + opcode, D, err_stack_underflow, expected});
        }
    }
}

// Popped elements' buffers are reused by later pushes; nothing of what they
// held may show.
TEST(EvalScript, ReusedBuffersStartEmpty)
{
    std::string many_drops;
    std::string many_ones;
    std::string ones;
    // Pushes go in front and drops at the end, so all 40 elements are on the stack together before
    // the first one is popped. Alternating push and drop would put only a single element's buffer
    // up for reuse. The 40 ones that follow must then show none of the old aabbcc bytes.
    for (int i = 0; i < 40; ++i) {
        many_drops = "03aabbcc" + many_drops + "75";
        many_ones += "51";
        ones += ones.empty() ? "01" : ",01";
    }
    // False and zero must come out as an empty element, not as a byte 00, so a leftover length
    // would show here as well as leftover contents.
    const eval_case cases[] = {
        {"a number", "03aabbcc 75 51", 0, err_ok, "01"},
        {"a copy", "03aabbcc 75 51 76", 0, err_ok, "01,01"},
        {"false", "03aabbcc 75 51 52 87", 0, err_ok, "<>"},
        {"zero", "03aabbcc 75 74", 0, err_ok, "<>"},
        {"pushed data", "03aabbcc 75 01dd", 0, err_ok, "dd"},
        {"an empty push", "03aabbcc 75 00", 0, err_ok, "<>"},
        {"more drops than buffers kept", many_drops + many_ones, 0, err_ok, ones},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(EvalScript, FlowAndConditionals)
{
    // Skipping still has to parse the script and track nesting. In 00 63 51 63 52 68 53 68 54 the
    // first 68 closes the inner IF, so 53 is still skipped and only 54 runs. A skipped 8d, ba or
    // 50 does no harm, but a push cut short and VERIF (65) fail even there and leave the
    // conditional open. The five-byte lock time 0000000001 is 2^32 in little-endian order; it gets
    // as far as the lock time check, while six bytes are refused as a number. For CSV, 0000008000
    // is 0x80000000: the fifth byte keeps bit 31 from being read as the sign.
    const eval_case cases[] = {
        {"if else", "00 63 51 67 52 68", 0, err_ok, "02"},
        {"notif", "00 64 51 68", 0, err_ok, "01"},
        {"nested skipped", "00 63 51 63 52 68 53 68 54", 0, err_ok, "04"},
        {"skipped branch ignores bad opcodes", "00 63 8d ba 50 68", 0, err_ok, ""},
        {"truncated push fails even when skipped", "00 63 4c01", 0, err_bad_opcode, "", "", "0"},
        {"verif fails even when skipped", "00 63 65 68", 0, err_bad_opcode, "", "", "0"},
        {"branches left open", "51 63 00 64 52 67 53", 0, err_ok, "02", "", "10"},
        {"vernotif", "66", 0, err_bad_opcode, ""},
        {"endif without if", "68", 0, err_bad_if_structure, ""},
        {"else without if", "67", 0, err_bad_if_structure, ""},
        {"if on empty stack", "63", 0, err_bad_if_structure, ""},
        {"minimal if rejects 2", "52 63", flag_minimal_if, err_if_argument_not_minimal, "02"},
        {"minimal if accepts 1", "51 63 68", flag_minimal_if, err_ok, ""},
        {"verify false keeps the element", "00 69", 0, err_verify_failed, "<>"},
        {"verify true", "51 69", 0, err_ok, ""},
        {"return", "51 6a", 0, err_return_encountered, "01"},
        {"return when skipped", "00 63 6a 68", 0, err_ok, ""},
        {"2mul has no case", "51 8d", 0, err_bad_opcode, "01"},
        {"2div has no case", "51 8e", 0, err_bad_opcode, "01"},
        {"reserved", "50", 0, err_bad_opcode, ""},
        {"ver", "62", 0, err_bad_opcode, ""},
        {"reserved1", "89", 0, err_bad_opcode, ""},
        {"unassigned 0xba", "ba", 0, err_bad_opcode, ""},
        {"truncated push", "4c05 0102", 0, err_bad_opcode, ""},
        {"nop4 discouraged", "b3", D, err_upgradable_nop, ""},
        {"nop4 plain", "b3", 0, err_ok, ""},
        {"nop1 discouraged", "b0", D, err_upgradable_nop, ""},
        {"cltv under defaults", "51 b1", D, err_upgradable_nop, "01"},
        {"csv under defaults", "51 b2", D, err_upgradable_nop, "01"},
        {"cltv as nop", "51 b1", 0, err_ok, "01"},
        {"cltv unsatisfied", "51 b1", flag_check_locktime, err_locktime_not_met, "01"},
        {"cltv negative", "4f b1", flag_check_locktime, err_negative_locktime, "81"},
        {"cltv takes five bytes", "050000000001 b1", flag_check_locktime, err_locktime_not_met, "0000000001"},
        {"cltv refuses six", "06000000000001 b1", flag_check_locktime, err_unknown, "000000000001"},
        {"csv disabled by bit 31", "050000008000 b2", flag_check_sequence, err_ok, "0000008000"},
        {"csv unsatisfied", "51 b2", flag_check_sequence, err_locktime_not_met, "01"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(EvalScript, PushesAndMinimalData)
{
    // Under flag_minimal_data a push must use its shortest form: 0105 fails because 55 pushes the
    // same byte, and 4c01aa because 01aa does. The rule also covers operands read as numbers: 0100
    // is a 1 padded with a zero byte, so 1ADD fails and leaves it in place, while without the flag
    // the result is 02.
    const eval_case cases[] = {
        {"one-byte push of 5", "0105", flag_minimal_data, err_push_not_minimal, ""},
        {"op_5", "55", flag_minimal_data, err_ok, "05"},
        {"push of 0x81", "0181", flag_minimal_data, err_push_not_minimal, ""},
        {"empty pushdata1", "4c00", flag_minimal_data, err_push_not_minimal, ""},
        {"pushdata1 of 1 byte", "4c01aa", flag_minimal_data, err_push_not_minimal, ""},
        {"direct push", "01aa", flag_minimal_data, err_ok, "aa"},
        {"non-minimal operand", "020100 8b", flag_minimal_data, err_unknown, "0100"},
        {"non-minimal operand allowed", "020100 8b", 0, err_ok, "02"},
        {"1negate", "4f", 0, err_ok, "81"},
        {"16", "60", 0, err_ok, "10"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(EvalScript, SpliceAndBitwise)
{
    // Numbers are little-endian with the sign in the top bit of the last byte, so widening -5 (85)
    // to four bytes moves that bit and gives 05000080; BIN2NUM turns it back. The size 0902 is
    // 521, one more than the 520 bytes an element made this way may have. Shifts treat the bytes
    // as one big-endian bit string of fixed length: 00ff shifted left by 9 would be 1fe00, and the
    // bit that no longer fits is lost, leaving fe00.
    const eval_case cases[] = {
        {"cat", "020102 020304 7e", 0, err_ok, "01020304"},
        {"split at 0", "03aabbcc 00 7f", 0, err_ok, "<>,aabbcc"},
        {"split at length", "03aabbcc 53 7f", 0, err_ok, "aabbcc,<>"},
        {"split past the end", "03aabbcc 54 7f", 0, err_bad_split_range, "aabbcc,04"},
        {"split at -1", "03aabbcc 4f 7f", 0, err_bad_split_range, "aabbcc,81"},
        {"num2bin of -5", "0185 54 80", 0, err_ok, "05000080"},
        {"num2bin shrinks", "020100 51 80", 0, err_ok, "01"},
        {"num2bin of 0 to 2", "00 52 80", 0, err_ok, "0000"},
        {"num2bin too small", "0101 00 80", 0, err_impossible_encoding, "01"},
        {"num2bin too large", "0101 020902 80", 0, err_push_too_big, "01,0902"},
        {"bin2num", "0405000080 81", 0, err_ok, "85"},
        {"bin2num too long", "050102030405 81", 0, err_number_out_of_range, "0102030405"},
        {"size", "03aabbcc 82", 0, err_ok, "aabbcc,03"},
        {"invert", "020f00 83", 0, err_ok, "f0ff"},
        {"and", "02ff0f 020f0f 84", 0, err_ok, "0f0f"},
        {"or", "02f000 020f01 85", 0, err_ok, "ff01"},
        {"xor", "02ff0f 020f0f 86", 0, err_ok, "f000"},
        {"and of unequal sizes", "020102 03010203 84", 0, err_bad_operand_size, "0102,010203"},
        {"equal", "020102 020102 87", 0, err_ok, "01"},
        {"not equal", "020102 0101 87", 0, err_ok, "<>"},
        {"equalverify keeps false", "51 52 88", 0, err_equalverify_failed, "<>"},
        {"rshift by 1", "020100 51 99", 0, err_ok, "0080"},
        {"lshift by 1", "020080 51 98", 0, err_ok, "0100"},
        {"rshift across bytes", "02ff00 59 99", 0, err_ok, "007f"},
        {"lshift across bytes", "0200ff 59 98", 0, err_ok, "fe00"},
        {"rshift by 16", "02ffff 0110 99", 0, err_ok, "0000"},
        {"lshift by 16", "02ffff 0110 98", 0, err_ok, "0000"},
        {"shift by -1", "02ffff 4f 98", 0, err_number_out_of_range, "ffff,81"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(EvalScript, Arithmetic)
{
    // Division truncates toward zero and the remainder takes the sign of the dividend: -7 (87) by
    // 2 gives -3 (83) and -1 (81). A result may outgrow what an operand may be: 0x7fffffff squared
    // is 0x3fffffff00000001, which is pushed as eight bytes, yet 1ADD then refuses it and leaves
    // it on the stack. The upper bound of WITHIN is exclusive, so 3 is not within 1 and 3.
    const eval_case cases[] = {
        {"add underflow", "52 93", 0, err_stack_underflow, "02"},
        {"add 2+3", "52 53 93", 0, err_ok, "05"},
        {"sub", "52 55 94", 0, err_ok, "83"},
        {"div truncates", "0187 52 96", 0, err_ok, "83"},
        {"mod keeps the sign", "0187 52 97", 0, err_ok, "81"},
        {"div by zero", "0187 00 96", 0, err_division_by_zero, "87,<>"},
        {"mod by zero", "0187 00 97", 0, err_modulo_by_zero, "87,<>"},
        {"mul to eight bytes", "04ffffff7f 04ffffff7f 95", 0, err_ok, "01000000ffffff3f"},
        {"eight-byte operand", "04ffffff7f 04ffffff7f 95 8b", 0, err_unknown, "01000000ffffff3f"},
        {"1add", "51 8b", 0, err_ok, "02"},
        {"1sub to zero", "51 8c", 0, err_ok, "<>"},
        {"negate", "55 8f", 0, err_ok, "85"},
        {"abs", "0185 90", 0, err_ok, "05"},
        {"not of 0", "00 91", 0, err_ok, "01"},
        {"not of 5", "55 91", 0, err_ok, "<>"},
        {"0notequal", "55 92", 0, err_ok, "01"},
        {"booland", "51 00 9a", 0, err_ok, "<>"},
        {"boolor", "51 00 9b", 0, err_ok, "01"},
        {"numequal", "55 55 9c", 0, err_ok, "01"},
        {"numequalverify keeps false", "55 54 9d", 0, err_numequalverify_failed, "<>"},
        {"numnotequal", "55 54 9e", 0, err_ok, "01"},
        {"lessthan", "54 55 9f", 0, err_ok, "01"},
        {"greaterthan", "54 55 a0", 0, err_ok, "<>"},
        {"lessthanorequal", "55 55 a1", 0, err_ok, "01"},
        {"greaterthanorequal", "54 55 a2", 0, err_ok, "<>"},
        {"min", "54 4f a3", 0, err_ok, "81"},
        {"max", "54 4f a4", 0, err_ok, "04"},
        {"within", "52 51 53 a5", 0, err_ok, "01"},
        {"within excludes max", "53 51 53 a5", 0, err_ok, "<>"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(EvalScript, Hashes)
{
    // The first rows hash the same empty element, so two hash opcodes mixed up would show as a
    // different digest. The abc row shows that the element's contents reach the hash.
    const eval_case cases[] = {
        {"ripemd160", "00 a6", 0, err_ok, "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
        {"sha1", "00 a7", 0, err_ok, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sha256", "00 a8", 0, err_ok, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"hash160", "00 a9", 0, err_ok, "b472a266d0bd89c13706a4132ccfb16f7c3b9fcb"},
        {"hash256", "00 aa", 0, err_ok, "5df6e0e2761359d30a8275058e299fcc0381534545f55cf43e41983f5d4c9456"},
        {"sha256 of abc", "03616263 a8", 0, err_ok,
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"hash on empty stack", "a8", 0, err_stack_underflow, ""},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(EvalScript, SignatureOperations)
{
    // A multisig takes, from the bottom up, a dummy, the signatures, their count, the keys and
    // their count. The leftover stacks show how far it got: a missing dummy is noticed with
    // nothing popped, a signature refused under the null-fail rule leaves the dummy and the
    // signature, and a bad dummy is left alone. An empty signature just yields false, whereas a
    // refused one that is not empty is an error unless flag_null_fail is cleared.
    const eval_case cases[] = {
        {"empty signature fails quietly", "00" + key02 + "ac", D, err_ok, "<>"},
        {"rejected signature must be empty", low_s_sig + key02 + "ac", D, err_failed_signature_not_empty,
         "300602010102010141,02" + std::string(64, '0')},
        {"rejected signature without nullfail", low_s_sig + key02 + "ac", D & ~flag_null_fail, err_ok, "<>"},
        {"signature without forkid", "09300602010102010101" + key02 + "ac", D, err_forkid_required,
         "300602010102010101,02" + std::string(64, '0')},
        {"bad key type", "00" + key04 + "ac", D, err_bad_pubkey_type, "<>,04" + std::string(64, '0')},
        {"checksigverify", "00" + key02 + "ad", D, err_checksigverify_failed, "<>"},
        {"checksig underflow", "00 ac", D, err_stack_underflow, "<>"},
        {"multisig 0 of 0", "00 00 00 ae", D, err_ok, "01"},
        {"multisig 1 of 1 empty sig", "00 00 51" + key02 + "51 ae", D, err_ok, "<>"},
        {"multisig rejected sig", "00" + low_s_sig + "51" + key02 + "51 ae", D, err_failed_signature_not_empty,
         "<>,300602010102010141"},
        {"multisig 21 keys", "0115 ae", 0, err_bad_pubkey_count, "15"},
        {"multisig 3 of 2", "53 51 51 52 ae", 0, err_bad_signature_count, "03,01,01,02"},
        {"multisig missing dummy", "00 51" + key02 + "51 ae", 0, err_stack_underflow,
         "<>,01,02" + std::string(64, '0') + ",01"},
        {"multisig null dummy", "51 00 51" + key02 + "51 ae", flag_null_dummy, err_dummy_not_zero, "01"},
        {"multisigverify", "00 00 00 af", 0, err_ok, ""},
        {"multisigverify false", "00 00 51" + key02 + "51 af", 0, err_checkmultisigverify_failed, "<>"},
    };
    for (const auto& c : cases)
        check(c);
}

namespace {

// Records what the interpreter hands to the checker and accepts only the
// listed "signature:key" pairs (hex), so the script code and the order in
// which signatures meet keys become visible.
class recording_checker : public BaseSignatureChecker {
public:
    explicit recording_checker(std::vector<std::string> accepted) : accepted_(std::move(accepted)) {}

    // Compares text and does no cryptography, so a row decides which signature matches which key.
    // The flags argument is ignored.
    bool check_signature(const std::vector<unsigned char>& signature, const std::vector<unsigned char>& pubkey,
                         const CScript& script_code, std::uint32_t) const override
    {
        const std::string pair = to_hex(signature) + ":" + to_hex(pubkey);
        calls += (calls.empty() ? "" : " ") + pair;
        // Overwritten on each call, unlike calls, which grows; the rows with several calls
        // therefore check the script code of the last one.
        code = to_hex({script_code.begin(), script_code.end()});
        return std::find(accepted_.begin(), accepted_.end(), pair) != accepted_.end();
    }

    // Mutable because check_signature is const and the test also holds the checker as a const
    // object.
    mutable std::string calls;  // "sig:key sig:key ..." in call order
    mutable std::string code;   // the script code of the last call

private:
    std::vector<std::string> accepted_;
};

}  // namespace

TEST(EvalScript, ScriptCodeAndSignatureMatching)
{
    // Unlike low_s_sig these have no push opcode, so the same string serves in the expected calls;
    // the rows add the 09 where they build a script.
    const std::string sig41 = "300602010102010141";  // strict DER, ALL|FORKID
    const std::string sig01 = "300602010102010101";  // strict DER, ALL
    const std::string key = "02" + std::string(64, '0');
    const std::string push_key = "21" + key;
    const std::string multisig = "00 010a 010b 52 0101 0102 0103 53";  // dummy, 2 sigs, 3 keys
    // The expected code starts after the last OP_CODESEPARATOR executed: ab 51 ab 51 75 ... yields
    // 5175 and what follows. In the multisig rows a refused key is used up while the signature
    // stays. With 0b:03 and 0a:01 accepted, 0a fails against 02 and then matches 01. With only
    // 0a:01 accepted, 0b fails against 03 and 02, which leaves one key for two signatures, so the
    // search stops before 0a is tried.
    const struct {
        const char* name;
        std::string script;
        std::uint32_t flags;
        std::vector<std::string> accepted;
        ScriptError_t error;
        std::string stack;
        std::string calls;
        std::string code;
    } cases[] = {
        // A FORKID signature under the FORKID rules stays in the script code.
        {"codeseparator, forkid keeps the signature", "51 ab 09" + sig41 + push_key + "ac",
         D & ~flag_null_fail, {}, err_ok, "01,<>", sig41 + ":" + key, "09" + sig41 + push_key + "ac"},
        {"no forkid: the signature push is removed", "09" + sig01 + push_key + "ac", flag_strict_encoding, {},
         err_ok, "<>", sig01 + ":" + key, push_key + "ac"},
        {"forkid bit without its flag is removed too", "09" + sig41 + push_key + "ac", 0, {}, err_ok, "<>",
         sig41 + ":" + key, push_key + "ac"},
        {"codeseparator in an earlier position only", "ab 51 ab 51 75 09" + sig41 + push_key + "ac", D,
         {sig41 + ":" + key}, err_ok, "01,01", sig41 + ":" + key, "5175 09" + sig41 + push_key + "ac"},
        // Signatures from the one below the count downwards meet keys from
        // the one below the key count downwards.
        {"multisig all accepted", multisig + "ae", 0, {"0b:03", "0a:02"}, err_ok, "01", "0b:03 0a:02",
         "00 52 0101 0102 0103 53 ae"},
        {"multisig skips a key", multisig + "ae", 0, {"0b:03", "0a:01"}, err_ok, "01", "0b:03 0a:02 0a:01",
         "00 52 0101 0102 0103 53 ae"},
        {"multisig gives up when keys run short", multisig + "ae", 0, {"0a:01"}, err_ok, "<>", "0b:03 0b:02",
         "00 52 0101 0102 0103 53 ae"},
    };
    for (const auto& c : cases) {
        std::string hex = c.script;
        std::erase(hex, ' ');
        // A new checker for each row, since calls accumulates and would otherwise carry over pairs
        // from the row before.
        const recording_checker checker(c.accepted);
        result r{};
        r.ok = EvalScript(r.stack, r.altstack, r.exec, script_from_hex(hex), c.flags, checker, &r.error);
        std::string code = c.code;
        std::erase(code, ' ');
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(stack_text(r.stack), c.stack) << c.name;
        EXPECT_EQ(checker.calls, c.calls) << c.name;
        EXPECT_EQ(checker.code, code) << c.name;
    }
}

TEST(EvalScript, ScriptSizeLimit)
{
    // NOPs leave the stack empty, so length is the one thing under test: exactly max_script_size
    // bytes pass. The extra byte is an OP_1, which would leave an element if the script were run
    // to its end.
    const std::vector<unsigned char> nops(max_script_size, OP_NOP);
    EXPECT_TRUE(eval(CScript(nops), 0).ok);
    std::vector<unsigned char> too_big = nops;
    too_big.push_back(OP_1);
    const result r = eval(CScript(too_big), 0);
    EXPECT_EQ(r.error, err_script_too_big);
    EXPECT_TRUE(r.stack.empty());
}

TEST(EvalScript, StackLimitCountsBothStacks)
{
    CScript main_only;
    for (int i = 0; i < 1001; ++i)
        main_only.append_opcode(OP_1);
    const result r = eval(main_only, 0);
    EXPECT_EQ(r.error, err_stack_too_big);
    // The size is checked after the opcode has run, so the element that breaks the limit of 1000
    // is still there.
    EXPECT_EQ(r.stack.size(), 1001u);

    CScript both;
    // Moves 500 elements to the alt stack, and the next loop leaves 500 on the main stack. That is
    // exactly 1000 together, so one more OP_1 fails although each stack is far below the limit by
    // itself.
    for (int i = 0; i < 500; ++i)
        both.append_opcode(OP_1).append_opcode(OP_TOALTSTACK);
    for (int i = 0; i < 500; ++i)
        both.append_opcode(OP_1);
    EXPECT_TRUE(eval(both, 0).ok);
    both.append_opcode(OP_1);
    EXPECT_EQ(eval(both, 0).error, err_stack_too_big);
}

TEST(EvalScript, ElementSizeLimits)
{
    // No limit on a pushed element, 520 bytes on concatenation results.
    CScript script;
    script.append_push(std::vector<unsigned char>(1000, 7));
    EXPECT_TRUE(eval(script, D).ok);

    CScript cat;
    cat.append_push(std::vector<unsigned char>(260, 1)).append_push(std::vector<unsigned char>(260, 2));
    cat.append_opcode(OP_CAT);
    const result ok = eval(cat, 0);
    // ASSERT, because back() on the empty stack of a failed run would be undefined behaviour.
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(ok.stack.back().size(), 520u);
    // Extends the same script, so the 520-byte result meets one more byte. The 521 bytes are
    // refused before either operand is popped, which is why two elements remain.
    cat.append_opcode(OP_1).append_opcode(OP_CAT);
    const result too_big = eval(cat, 0);
    EXPECT_EQ(too_big.error, err_push_too_big);
    EXPECT_EQ(too_big.stack.size(), 2u);
}

TEST(EvalScript, ConditionalsStayOpenAcrossCalls)
{
    // These are shared by the calls below, so each one continues from what the last one left; the
    // order of the steps matters.
    script_stack stack, altstack;
    std::vector<bool> exec;
    ScriptError_t error;
    ASSERT_TRUE(EvalScript(stack, altstack, exec, script_from_hex("5163"), D, BaseSignatureChecker(), &error));
    EXPECT_EQ(error, err_ok);
    EXPECT_EQ(exec, std::vector<bool>{true});
    // Skipping resumes inside a false branch opened by an earlier call.
    exec.push_back(false);
    // 52 is skipped and 68 closes the false branch, leaving the outer true one open. The next call
    // can therefore run 53, and its 68 closes that branch too.
    ASSERT_TRUE(EvalScript(stack, altstack, exec, script_from_hex("5268"), D, BaseSignatureChecker(), &error));
    EXPECT_EQ(stack_text(stack), "");
    ASSERT_TRUE(EvalScript(stack, altstack, exec, script_from_hex("5368"), D, BaseSignatureChecker(), &error));
    EXPECT_EQ(stack_text(stack), "03");
    EXPECT_TRUE(exec.empty());
    // A null error pointer is allowed.
    EXPECT_FALSE(EvalScript(stack, altstack, exec, script_from_hex("68"), D, BaseSignatureChecker(), nullptr));
}

TEST(EvalScript, FragmentsMatchTheWholeScript)
{
    // The scripts mix conditionals, the alt stack, splicing and hashing, so state has to survive
    // each cut. They hold no signature opcodes, whose script code would be taken from the fragment
    // instead of the whole script.
    const char* scripts[] = {
        "51 63 52 53 67 54 68 93 6b 55 6c 7e",
        "00 64 51 63 52 68 67 53 68 76 a8 6b 6c 82",
        "03aabbcc 76 7e 52 7f 77 51 6b 6c 9c",
    };
    for (std::string hex : scripts) {
        std::erase(hex, ' ');
        const CScript whole = script_from_hex(hex);
        const result expected = eval(whole, 0);

        // Declared outside the loop so that stacks and conditionals carry over from one opcode to
        // the next.
        result pieces{};
        const unsigned char* pos = whole.begin();
        while (pos < whole.end()) {
            const unsigned char* start = pos;
            opcodetype opcode;
            // Moves pos past one opcode and its data, so start to pos is a complete fragment even
            // for a push such as 03aabbcc. The ASSERT ends the test if parsing fails, before
            // opcode or an unmoved pos can be relied on.
            ASSERT_TRUE(next_op(whole, pos, opcode));
            ASSERT_TRUE(EvalScript(pieces.stack, pieces.altstack, pieces.exec, CScript(start, pos), 0,
                                   BaseSignatureChecker(), &pieces.error));
        }
        EXPECT_EQ(pieces.stack, expected.stack) << hex;
        EXPECT_EQ(pieces.altstack, expected.altstack) << hex;
        EXPECT_EQ(pieces.exec, expected.exec) << hex;
    }
}

TEST(CastToBool, ZeroesAndNegativeZero)
{
    // A value is false if its bytes are all zero, except that the last one may be 80, the sign of
    // a negative zero. So 0080 is false, but 8000 is true: there the 80 is in the low byte and the
    // number is 128.
    const struct {
        const char* hex;
        bool value;
    } cases[] = {
        {"", false}, {"00", false}, {"0000", false}, {"80", false}, {"0080", false},
        {"01", true}, {"8000", true}, {"0001", true}, {"81", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cast_to_bool(from_hex(c.hex)), c.value) << c.hex;
}
