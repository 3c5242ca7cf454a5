/*
 * Runs the tool in process through tessel() and pins its exit status and the text it writes to
 * each stream, often to the byte. Most cases pass a script to eval as an argument; the input tests
 * pass a second argument to tessel(), which the tool reads as standard input when it is given "-".
 * JSON output goes through json_of, so a malformed reply fails the test that asked for it. The
 * tests share no state and can run in any order.
 */
#include "run_tool.h"

#include <univalue.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Uses EXPECT because a gtest ASSERT cannot return from a function that gives back a value. A
// failed parse is therefore recorded with the raw output, and the caller goes on with whatever the
// object holds.
UniValue json_of(const tool_run& r)
{
    UniValue o;
    EXPECT_TRUE(o.read(r.out)) << r.out;
    return o;
}

}  // namespace

TEST(tessel_verify, succeeds_only_on_a_true_top_of_stack)
{
    // The form of err tells two failures apart. A run that breaks names a line, as in "<text>:1:",
    // while a run that finishes with a false or empty stack gives "<text>: not verified" and no
    // line.
    const struct {
        const char* text;
        int status;
        std::string err;
        bool verified;
    } cases[] = {
        {"1 2 OP_ADD 3 OP_EQUAL", 0, "", true},
        {"1 2 OP_EQUAL", 1, "<text>: not verified: the top of the stack is false\n", false},
        {"L1 0x80", 1, "<text>: not verified: the top of the stack is false\n", false},  // negative zero
        {"1 OP_DROP", 1, "<text>: not verified: the stack is empty\n", false},
        {"1 OP_RETURN", 1, "<text>:1: OP_RETURN was encountered\n", false},
    };
    for (const auto& c : cases) {
        const auto text = tessel({"eval", "--verify", c.text});
        EXPECT_EQ(text.status, c.status) << c.text;
        EXPECT_EQ(text.err, c.err) << c.text;
        const auto json = tessel({"eval", "--verify", "--json", c.text});
        EXPECT_EQ(json.status, c.status) << c.text;
        EXPECT_EQ(json_of(json)["verified"].get_bool(), c.verified) << c.text;
        // Without --verify only a failed run fails.
        EXPECT_EQ(tessel({"eval", c.text}).status, c.err.find(":1:") == std::string::npos ? 0 : 1) << c.text;
    }
    // Null, not false: nobody asked for a verdict, and a reader of the JSON must be able to tell
    // that from a failed one.
    EXPECT_TRUE(json_of(tessel({"eval", "--json", "1"}))["verified"].isNull());
}

TEST(tessel_step, trace_shows_every_opcode_with_its_step)
{
    const auto r = tessel({"eval", "--step", "op", "--trace", "1 'hi'\nOP_SIZE OP_EQUALVERIFY"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "step 1 (line 1, offset 0): OP_1\n"
              "  stack: {0x01} (1)\n"
              "  altstack:\n"
              "step 2 (line 1, offset 1): L2 0x6869\n"
              "  stack: {0x01} (1) {0x68, 0x69} (26984, \"hi\")\n"
              "  altstack:\n"
              "step 3 (line 2, offset 0): OP_SIZE\n"
              "  stack: {0x01} (1) {0x68, 0x69} (26984, \"hi\") {0x02} (2)\n"
              "  altstack:\n"
              "step 4 (line 2, offset 1): OP_EQUALVERIFY\n"
              "  stack: {0x01} (1) {} (0)\n"
              "  altstack:\n"
              "stack: {0x01} (1) {} (0)\n"
              "altstack:\n");
    EXPECT_EQ(r.err, "<text>:2: step 4, OP_EQUALVERIFY at offset 1: Script failed an OP_EQUALVERIFY operation\n");
}

TEST(tessel_step, json_names_the_failing_opcode)
{
    const auto failed = json_of(tessel({"eval", "--step", "op", "--json", "OP_1 OP_2\nOP_3 OP_DROP OP_EQUALVERIFY"}));
    EXPECT_EQ(failed["line"].get_int(), 2);
    EXPECT_EQ(failed["opcode"].get_str(), "OP_EQUALVERIFY");
    EXPECT_EQ(failed["offset"].get_int(), 2);
    EXPECT_EQ(failed["step"].get_int(), 5);

    // Byte 51 is OP_1 at offset 0. Byte 02 announces two bytes of data but only 4c follows, so the
    // push itself is the opcode reported, at offset 1.
    const auto hex = json_of(tessel({"eval", "--step", "op", "--json", "--hex", "51024c"}));
    EXPECT_EQ(hex["opcode"].get_str(), "L2");  // a push cut short
    EXPECT_EQ(hex["offset"].get_int(), 1);

    const auto ok = json_of(tessel({"eval", "--step", "op", "--json", "1"}));
    EXPECT_TRUE(ok["opcode"].isNull());
    EXPECT_TRUE(ok["step"].isNull());
}

// The engine keeps stacks and open conditionals between fragments, so
// stepping by opcode must end where a run line by line ends.
TEST(tessel_step, opcode_steps_end_with_the_stacks_of_line_runs)
{
    // The mix covers state that must survive from one fragment to the next: a branch skipped over
    // several lines, a conditional still open at the end with an item on the altstack, pushes
    // whose length and data are separate words, and an OP_FROMALTSTACK that fails on an empty
    // altstack.
    const char* scripts[] = {
        "1 2 OP_ADD 3 OP_EQUAL",
        "OP_1 OP_IF 2 OP_ELSE 3 OP_ENDIF",
        "OP_0 OP_IF\nOP_RETURN 0x00\nOP_ELSE 7 OP_ENDIF",
        "OP_1 OP_IF\n5 OP_TOALTSTACK",
        "'abc' 1 OP_SPLIT OP_SWAP OP_CAT",
        "OP_PUSHDATA1 0x02 0xaabb OP_DUP OP_FROMALTSTACK",
        "-5 -1000 OP_MUL 0 OP_NOTIF OP_NOP4 OP_ENDIF",
        "20 0x00112233445566778899aabbccddeeff00112233 OP_HASH160",
    };
    for (const char* script : scripts) {
        auto by_line = json_of(tessel({"eval", "--json", script}));
        auto by_op = json_of(tessel({"eval", "--json", "--step", "op", script}));
        // Comparing the serialised text covers nulls, arrays and strings alike, so a member that
        // is null in one run and empty in the other counts as a difference.
        for (const char* member : {"ok", "error", "line", "stack", "altstack", "exec"})
            EXPECT_EQ(by_op[member].write(), by_line[member].write()) << script << ": " << member;
    }
}

TEST(tessel_diagnostics, name_the_word_and_keep_binary_off_the_terminal)
{
    // Columns start at 1 and count characters, not bytes: 'é' takes two bytes, yet the word after
    // it is at column 5. Bytes that are not printable text appear as \x escapes. Long text is cut
    // in both places: the message keeps 200 characters, 22 of them "Error parsing script: ", which
    // leaves 178 of the 300, and the quoted word keeps 200 of its own.
    const struct {
        std::string text;
        std::string err;
    } cases[] = {
        {"OP_DUP OP_DUPP", "<text>:1: Error parsing script: OP_DUP OP_DUPP near 'OP_DUPP' (column 8)\n"},
        {"1 # one\nOP_2 L76 # no", "<text>:2: Length specifier is too big (>= OP_PUSHDATA1). near 'L76' (column 6)\n"},
        {"'é' 0x0", "<text>:1: Hex numbers expected to be formatted in full-byte chunks (ex: 0x00 instead of 0x0) "
                    "near '0x0' (column 5)\n"},
        {"L2 OP_DUP", "<text>:1: Wrong number of bytes being pushed. Expected:2 Pushed:1 near 'OP_DUP' (column 4)\n"},
        {"OP_1 \x1b[31m\xff", "<text>:1: Error parsing script: OP_1 \\x1b[31m\\xff near '\\x1b[31m\\xff' (column 6)\n"},
        // Characters that show as nothing or as a space: a byte-order mark, a
        // zero-width space, a no-break space.
        {"\xef\xbb\xbfOP_1", "<text>:1: Error parsing script: \\xef\\xbb\\xbfOP_1 near '\\xef\\xbb\\xbfOP_1' (column 1)\n"},
        {"OP_1\xe2\x80\x8bOP_2",
         "<text>:1: Error parsing script: OP_1\\xe2\\x80\\x8bOP_2 near 'OP_1\\xe2\\x80\\x8bOP_2' (column 1)\n"},
        {"OP_1\xc2\xa0OP_2", "<text>:1: Error parsing script: OP_1\\xc2\\xa0OP_2 near 'OP_1\\xc2\\xa0OP_2' (column 1)\n"},
        {std::string(300, 'x'), "<text>:1: Error parsing script: " + std::string(178, 'x') +
                                    "... (122 more bytes) near '" + std::string(200, 'x') +
                                    "... (100 more bytes)' (column 1)\n"},
    };
    for (const auto& c : cases) {
        const auto r = tessel({"eval", c.text});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
    // A trace repeats the source line, comment included, so control characters need escaping there
    // too even though the script runs without error. Only the first line of the output is
    // compared.
    const auto trace = tessel({"eval", "--trace", "OP_1 #\x07\x1b"});
    EXPECT_EQ(trace.out.substr(0, trace.out.find('\n')), "1: OP_1 #\\x07\\x1b");
}

TEST(tessel_diagnostics, json_is_valid_utf8_with_lines_from_1)
{
    // Bytes ff and fe can never occur in UTF-8, and c3 needs a continuation byte that "(" is not,
    // so these three are escaped. The euro sign is well formed and passes through unchanged.
    const auto r = tessel({"eval", "--json", "OP_1\nOP_2 '\xff\xfe' \xc3\x28 '\xe2\x82\xac'\n"});
    const UniValue o = json_of(r);
    EXPECT_EQ(o["line"].get_int(), 2);
    EXPECT_EQ(o["message"].get_str(), "Error parsing script: OP_2 '\\xff\\xfe' \\xc3( '\xe2\x82\xac'");
}

TEST(tessel_diagnostics, signature_failures_say_that_signatures_need_a_transaction)
{
    const std::string note = "<text>: note: signature checks fail here; tessel checks them only against a transaction (a spend tied to one, or tessel verify)\n";
    // The spaces at both ends let the key be joined directly to the words around it.
    const std::string key = " 33 0x0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798 ";
    const auto verify = tessel({"eval", "0" + key + "OP_CHECKSIGVERIFY"});
    EXPECT_EQ(verify.err, "<text>:1: Script failed an OP_CHECKSIGVERIFY operation\n" + note);
    // Reads as the extra item OP_CHECKMULTISIG takes, an empty signature, one signature required,
    // the key, and one key in total. Only the end of the message is pinned here.
    const auto multisig = tessel({"eval", "0 0 1" + key + "1 OP_CHECKMULTISIGVERIFY"});
    EXPECT_TRUE(multisig.err.ends_with(note)) << multisig.err;
    // A failure that has nothing to do with signatures must not carry the note.
    const auto other = tessel({"eval", "0 OP_VERIFY"});
    EXPECT_EQ(other.err.find("note:"), std::string::npos);
}

TEST(tessel_input, dash_reads_standard_input)
{
    // The stack holds only 3, so the lines from "Breakpoints" on are not run as script; otherwise
    // the last 1 would be on top.
    const auto run = tessel({"run", "-"}, "OP_1 OP_2\nOP_ADD\nBreakpoints\n1\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "stack: {0x03} (3)\naltstack:\n");
    const auto failed = tessel({"run", "-"}, "OP_RETURN\n");
    EXPECT_EQ(failed.err, "<stdin>:1: OP_RETURN was encountered\n");

    // A 0x prefix, spaces and both kinds of line end are accepted between the bytes. 51, 52 and 93
    // are OP_1, OP_2 and OP_ADD, hence 3.
    const auto hex_file = tessel({"eval", "--hex-file", "-"}, "0x51 52\r\n93\n");
    EXPECT_EQ(hex_file.out, "stack: {0x03} (3)\naltstack:\n");

    // The header holds the time of creation, so only its start and the end of the output can be
    // compared. The variable lives on the altstack: reading it takes it off, duplicates it and
    // puts one copy back.
    const auto compiled = tessel({"compile", "-"}, "x = 1;\ntos = x;\n");
    EXPECT_EQ(compiled.status, 0);
    EXPECT_TRUE(compiled.out.starts_with("### Autogenerated Tessel script. Created @ ")) << compiled.out;
    EXPECT_TRUE(compiled.out.ends_with("\n### tos = x;\nOP_FROMALTSTACK\nOP_DUP\nOP_TOALTSTACK\n")) << compiled.out;
    const auto compile_error = tessel({"compile", "-"}, "tos = y;");
    EXPECT_EQ(compile_error.err, "<stdin>: Compile error. Uninitialised variable: 'y' at line: 1\n");
}

TEST(tessel_input, transactions_from_standard_input_and_padded_lines)
{
    // The smallest layout: four bytes of version (2, low byte first), a zero count of inputs, a
    // zero count of outputs and four bytes of locktime, ten bytes in all.
    const std::string hex = "02000000000000000000";
    const std::string json_end = R"("size":10,"version":2,"locktime":0,"vin":[],"vout":[]})" "\n";
    for (const std::string& input : {hex, "  " + hex + " \r\n\n", "\t" + hex + "\r"}) {
        const auto r = tessel({"tx", "-"}, input);
        EXPECT_EQ(r.status, 0) << input;
        EXPECT_TRUE(r.out.ends_with(json_end)) << input;
    }
}

TEST(tessel, flags_and_version)
{
    const auto flags = tessel({"flags"});
    EXPECT_EQ(flags.status, 0);
    EXPECT_TRUE(flags.out.starts_with("name                bit     default\n"
                                      "p2sh                1       yes\n"
                                      "strict_encoding     2       yes\n"
                                      "der_signatures      4\n"))
        << flags.out;
    // The hex number is the sum of the listed flags' bits: 1408b has six bits set for six names.
    // The verify default adds bit 20 for sig_push_only, which gives 140ab.
    EXPECT_TRUE(flags.out.ends_with(
        "\ndefault: 1408b = p2sh,strict_encoding,low_s,discourage_nops,null_fail,enable_forkid\n"
        "verify default: 140ab = default,sig_push_only\n"))
        << flags.out;

    const auto version = tessel({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("tessel ")) << version.out;
}
