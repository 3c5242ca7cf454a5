/*
 * Runs the tessel command-line tool as a user would and compares its exit status, standard output
 * and standard error with exact expected text, or with a pattern where the output varies or is
 * long. Each test passes an argument list, and sometimes standard input, to tessel() and looks at
 * the result's status, out and err. Status 0 goes with success, 1 with a script or data that
 * fails, 2 with bad usage or a file that cannot be read. Fixed inputs come from the test data
 * folder through data(); tests that need special content write it to a scratch_folder of their
 * own, so no test depends on another.
 */
#include "run_tool.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Only joins the path and does not look for the file, so the tests also use it to name files that
// are meant to be missing.
std::string data(const std::string& name)
{
    // One operand must be a std::string: two string literals cannot be joined with +.
    return std::string(TOOL_TEST_DATA) + "/" + name;
}

// The id of the coinbase transaction in Bitcoin's genesis block, in the byte order in which ids
// are displayed, which is the reverse of the order in the serialized bytes.
const std::string genesis_id = "4a5e1e4baab89f3a32518a88c31bc87f618f76673e2cc77ab2127b7afdeda33b";

}  // namespace

TEST(tessel_run, runs_a_document_and_prints_the_stacks)
{
    // Each stack item shows as its bytes in braces, then the number they encode; a stack with no
    // items shows nothing after the colon.
    const auto r = tessel({"run", data("sum.script")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "stack: {0x01} (1)\naltstack: {0x03} (3)\n");
    EXPECT_EQ(r.err, "");
}

TEST(tessel_run, json_reports_result_and_stacks)
{
    // The error position follows the kind of failure. A word that does not parse gives its line,
    // here 2, while an OP_IF still open when the script ends belongs to no line and gives null;
    // its condition is then still listed in "exec". In typo.script the stack stays at 01 because a
    // line that does not parse runs none of its words, not even the OP_2 before the bad one.
    const struct {
        std::string file;
        int status;
        std::string json;
    } cases[] = {
        {"sum.script", 0,
         R"({"ok":true,"error":0,"message":"No error","line":null,"stack":["01"],"altstack":["03"],"exec":[]})"},
        {"typo.script", 1,
         R"({"ok":false,"error":-1,"message":"Error parsing script: OP_2 NOPE ","line":2,"stack":["01"],"altstack":[],"exec":[]})"},
        {"open_if.script", 1,
         R"({"ok":false,"error":23,"message":"Invalid OP_IF construction","line":null,"stack":["02"],"altstack":[],"exec":[true]})"},
    };
    for (const auto& c : cases) {
        const auto r = tessel({"run", "--json", data(c.file)});
        EXPECT_EQ(r.status, c.status) << c.file;
        EXPECT_EQ(r.out, c.json + "\n");
        // Standard error stays empty even for failing scripts: with --json the error is reported
        // in the object on standard output.
        EXPECT_EQ(r.err, "");
    }
}

TEST(tessel_run, failures_name_the_file_and_line)
{
    const auto typo = tessel({"run", data("typo.script")});
    EXPECT_EQ(typo.status, 1);
    // The column counts from 1: in "OP_2 NOPE" the bad word starts at column 6. The two blanks
    // before "near" are intended to match, as the parse message itself ends with one.
    EXPECT_EQ(typo.err, data("typo.script") + ":2: Error parsing script: OP_2 NOPE  near 'NOPE' (column 6)\n");
    EXPECT_EQ(typo.out, "stack: {0x01} (1)\naltstack:\n");

    const auto open_if = tessel({"run", data("open_if.script")});
    EXPECT_EQ(open_if.status, 1);
    // Nothing is wrong on a particular line, so "at end" takes the place of the line number.
    EXPECT_EQ(open_if.err, data("open_if.script") + ": at end: Invalid OP_IF construction\n");
}

TEST(tessel_run, trace_shows_each_line_and_the_stacks_after_it)
{
    const auto r = tessel({"run", "--trace", data("typo.script")});
    EXPECT_EQ(r.status, 1);
    // The failing line is echoed with its comment and followed by the unchanged stacks; the
    // closing stack report then comes as it does without --trace.
    EXPECT_EQ(r.out,
              "1: OP_1\n"
              "  stack: {0x01} (1)\n"
              "  altstack:\n"
              "2: OP_2 NOPE # typo\n"
              "  stack: {0x01} (1)\n"
              "  altstack:\n"
              "stack: {0x01} (1)\n"
              "altstack:\n");
}

TEST(tessel_run, carriage_returns_of_a_text_mode_file_are_dropped)
{
    const scratch_folder folder;
    const std::string path = (folder / "crlf.script").string();
    // Binary mode keeps the line ends exactly as written here. The carriage return after
    // "breakpoints" matters too: that line has to be recognized for the 0 below it to count as a
    // breakpoint number and not as script. The script proper is 1 + 2, which leaves 3.
    std::ofstream(path, std::ios::binary) << "OP_1 OP_2\r\nOP_ADD\r\nbreakpoints\r\n0";
    const auto r = tessel({"run", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "stack: {0x03} (3)\naltstack:\n");
}

TEST(tessel_run, repeat_reports_the_median_time)
{
    const auto json = tessel({"run", "--json", "--repeat", "5", data("sum.script")});
    EXPECT_EQ(json.status, 0);
    // The time differs from run to run, so only its form is checked: three decimals, in a "usecs"
    // member placed last in the object.
    EXPECT_TRUE(std::regex_search(json.out, std::regex(R"("exec":\[\],"usecs":[0-9]+\.[0-9]{3}\}\n$)")))
        << json.out;

    const auto text = tessel({"run", "--repeat", "3", data("sum.script")});
    EXPECT_TRUE(std::regex_search(text.out, std::regex(R"(\nMedian execution: [0-9]+\.[0-9]{3} usecs over 3 runs\n$)")))
        << text.out;
}

TEST(tessel_eval, runs_text_or_bytes)
{
    // Errors name the source as <text> or <hex>, since there is no file. The bytes 5152935387 are
    // OP_1 OP_2 OP_ADD OP_3 OP_EQUAL: 1 + 2 equals 3, which leaves 1. In the OP_IF case the 1 is
    // consumed as the condition, so only the 2 remains. "L1 0x05" pushes one byte that OP_5 could
    // push by itself, which minimal_data refuses and p2sh alone lets pass. --flags takes a hex
    // number with or without 0x, or names joined by commas, where "default" can be extended.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"eval", "1 2 OP_ADD"}, 0, "stack: {0x03} (3)\naltstack:\n", ""},
        {{"eval", "-1 OP_1ADD"}, 0, "stack: {} (0)\naltstack:\n", ""},  // "-1" is script, not an option
        {{"eval", "OP_1\nOP_IF OP_2"}, 1, "stack: {0x02} (2)\naltstack:\n",
         "<text>: at end: Invalid OP_IF construction\n"},
        {{"eval", "--hex", "5152935387"}, 0, "stack: {0x01} (1)\naltstack:\n", ""},
        {{"eval", "--hex", "0x5152935387"}, 0, "stack: {0x01} (1)\naltstack:\n", ""},
        {{"eval", "--hex", "6a"}, 1, "stack:\naltstack:\n", "<hex>:1: OP_RETURN was encountered\n"},
        // The lock-time opcode is an upgradable NOP under the default flags.
        {{"eval", "1 OP_CHECKLOCKTIMEVERIFY"}, 1, "stack: {0x01} (1)\naltstack:\n",
         "<text>:1: NOPx reserved for soft-fork upgrades\n"},
        {{"eval", "--flags", "0", "1 OP_CHECKLOCKTIMEVERIFY"}, 0, "stack: {0x01} (1)\naltstack:\n", ""},
        {{"eval", "--flags", "0x1408B", "1 OP_CHECKLOCKTIMEVERIFY"}, 1, "stack: {0x01} (1)\naltstack:\n",
         "<text>:1: NOPx reserved for soft-fork upgrades\n"},
        {{"eval", "--flags", "default,check_locktime", "1 OP_CHECKLOCKTIMEVERIFY"}, 1,
         "stack: {0x01} (1)\naltstack:\n", "<text>:1: Locktime requirement not satisfied\n"},
        {{"eval", "--flags", "minimal_data", "L1 0x05"}, 1, "stack:\naltstack:\n",
         "<text>:1: Data push larger than necessary\n"},
        {{"eval", "--flags", "p2sh", "L1 0x05"}, 0, "stack: {0x05} (5)\naltstack:\n", ""},
    };
    for (const auto& c : cases) {
        const auto r = tessel(c.args);
        // The last argument is the script or its hex, which tells the cases apart in a failure
        // message.
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
    }
}

TEST(tessel_tx, prints_transaction_json_from_a_file_or_hex)
{
    const auto from_file = tessel({"tx", data("genesis.txn")});
    EXPECT_EQ(from_file.status, 0) << from_file.err;
    // The output is checked from both ends and the middle of the coinbase script is left out. In
    // the asm, 65 is the length of the key pushed, the same byte that the hex shows as 41.
    EXPECT_TRUE(from_file.out.starts_with(R"({"txid":")" + genesis_id + R"(","hash":")" + genesis_id +
                                          R"(","size":204,"version":1,"locktime":0,"vin":[{"coinbase":"04ffff001d)"))
        << from_file.out;
    EXPECT_TRUE(from_file.out.ends_with(R"(,"sequence":4294967295}],"vout":[{"value":50.00000000,"n":0,)"
                                        R"("scriptPubKey":{"asm":"65 0x04678afdb0fe5548271967f1a67130b7105cd6a828e03909a67962e0ea1f61deb649f6bc3f4cef38c4f35504e51ec112de5c384df7ba0b8d578a4c702b6bf11d5f OP_CHECKSIG",)"
                                        R"("hex":"4104678afdb0fe5548271967f1a67130b7105cd6a828e03909a67962e0ea1f61deb649f6bc3f4cef38c4f35504e51ec112de5c384df7ba0b8d578a4c702b6bf11d5fac"}}]})"
                                        "\n"))
        << from_file.out;

    // The smallest case: four bytes of version, a zero input count, a zero output count and four
    // bytes of lock time make the ten bytes reported as the size.
    const auto from_hex = tessel({"tx", "02000000000000000000"});
    EXPECT_EQ(from_hex.status, 0);
    EXPECT_TRUE(from_hex.out.ends_with(R"("size":10,"version":2,"locktime":0,"vin":[],"vout":[]})"
                                       "\n"));

    // The same transaction with an eleventh byte: bytes left over after the lock time make
    // decoding fail, and nothing is printed to standard output.
    const auto bad = tessel({"tx", "0200000000000000000000"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "<hex>: Unable to decode transaction hex\n");
    EXPECT_EQ(bad.out, "");
}

TEST(tessel_run, warns_of_script_text_after_the_breakpoints_line)
{
    const scratch_folder folder;
    std::ofstream(folder / "cut.script") << "OP_1\nBreakpoints\nOP_2 OP_ADD\n0\n";
    const auto r = tessel({"run", (folder / "cut.script").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "stack: {0x01} (1)\naltstack:\n");
    EXPECT_EQ(r.err, (folder / "cut.script").string() +
                         ":3: warning: not a breakpoint number; a line reading 'Breakpoints' ended the script\n");
}

TEST(tessel_tx, reads_a_txn_file_as_the_studio_does)
{
    // Linked scripts are applied, named relative to the .txn's folder, and
    // the editor's final line feed is no error.
    const scratch_folder folder;
    std::ifstream genesis(data("genesis.txn"));
    std::string hex;
    std::getline(genesis, hex);
    std::ofstream(folder / "seven.script") << "OP_7\n";
    std::ofstream(folder / "linked.txn") << hex << "\ninput[0]=seven.script\n";
    std::ofstream(folder / "broken.txn") << hex << "\ninput[0]=missing.script\n";

    const auto linked = tessel({"tx", (folder / "linked.txn").string()});
    EXPECT_EQ(linked.status, 0) << linked.err;
    // OP_7 is the byte 57, which takes the place of the input's original script. The script is
    // part of what the id hashes, so the id changes with it.
    EXPECT_NE(linked.out.find(R"("vin":[{"coinbase":"57")"), std::string::npos) << linked.out;
    EXPECT_EQ(linked.out.find(genesis_id), std::string::npos) << "the txid is that of the linked transaction";

    const auto broken = tessel({"tx", (folder / "broken.txn").string()});
    // The .txn file itself can be read, so a linked script that is missing counts as bad data (1)
    // and not as an unreadable file (2).
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, (folder / "broken.txn").string() +
                              ": Error on line 2: Unable to open the script file 'missing.script'.\n");
}

TEST(tessel, bad_usage_and_unreadable_files_exit_with_2)
{
    // Beside missing arguments and unknown names, the list holds values just out of range (nine
    // hex digits for --flags, 0 for --repeat), options that exclude each other (--trace with
    // --json or --repeat, --hex with --hex-file) and a folder given where a file is wanted.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"run"},
        {"run", "a.script", "b.script"},
        {"run", data("missing.script")},
        {"run", TOOL_TEST_DATA},
        {"run", "--flags", "xyz", data("sum.script")},
        {"run", "--flags", "123456789", data("sum.script")},
        {"run", "--repeat", "0", data("sum.script")},
        {"run", "--repeat"},
        {"run", "--trace", "--json", data("sum.script")},
        {"run", "--trace", "--repeat", "2", data("sum.script")},
        {"run", "--verbose", data("sum.script")},
        {"run", "--flags", "strict_encoding,nope", data("sum.script")},
        {"run", "--flags", "", data("sum.script")},
        {"run", "--step", "op", data("sum.script")},  // nothing would show the steps
        {"run", "--step", "word", "--json", data("sum.script")},
        {"eval"},
        {"eval", "OP_1", "--hex", "51"},
        {"eval", "--hex", "51", "--hex-file", data("sum.script")},
        {"eval", "--hex-file", data("missing.hex")},
        {"flags", "all"},
        {"tx"},
        {"tx", data("missing.txn")},
        {"tx", TOOL_TEST_DATA},
    };
    for (const auto& args : cases) {
        const auto r = tessel(args);
        // The first case has no arguments at all, and back() on an empty vector is undefined.
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args.back());
        EXPECT_NE(r.err, "");
        EXPECT_EQ(r.out, "");
    }
}

// "--" ends the options of every command, and an argument too many is
// named.
TEST(tessel, every_command_ends_options_at_a_double_dash_and_names_an_unexpected_argument)
{
    // Version 2; one input spending output 0 of a made-up id (32 bytes of 11) with the one-byte
    // script 51, OP_1, and a final sequence; one output of 1 satoshi, again with script 51; lock
    // time 0. With "--spent 0:1:51" below, the amounts balance and the scripts leave true, so
    // verify succeeds without any signature.
    const std::string tx = "0200000001" + std::string(64, '1') + "00000000" + "0151" + "ffffffff" + "01" +
                           "0100000000000000" + "0151" + "00000000";
    // "-1" shows the effect of the double dash, as it could otherwise be taken for an option. The
    // debugger reads commands from standard input and needs the "q" to end.
    const struct {
        std::vector<std::string> args;
        std::string input;
    } ends_options[] = {
        {{"run", "--", data("sum.script")}, ""},
        {{"eval", "--", "-1"}, ""},
        {{"asm", "--", "-1"}, ""},
        {{"disasm", "--", "51"}, ""},
        {{"tx", "--", tx}, ""},
        {{"verify", "--spent", "0:1:51", "--", tx}, ""},
        {{"compile", "-o", "-", "--", data("sample.tsl")}, ""},
        {{"debug", "--", data("sum.script")}, "q\n"},
        {{"flags", "--"}, ""},
    };
    for (const auto& c : ends_options) {
        const auto r = tessel(c.args, c.input);
        EXPECT_EQ(r.status, 0) << c.args.front() << ": " << r.err;
    }

    // The message is built from the first argument, so the command must come first, and the
    // surplus argument has to be the word 'extra'.
    const std::vector<std::vector<std::string>> extra = {
        {"run", data("sum.script"), "extra"}, {"eval", "--hex", "51", "extra"}, {"asm", "1", "extra"},
        {"disasm", "51", "extra"},            {"tx", tx, "extra"},              {"verify", tx, "extra"},
        {"compile", data("sample.tsl"), "extra"}, {"debug", data("sum.script"), "extra"}, {"flags", "extra"},
    };
    for (const auto& args : extra) {
        const auto r = tessel(args);
        EXPECT_EQ(r.status, 2) << args.front();
        EXPECT_EQ(r.err, "tessel " + args.front() + ": unexpected argument 'extra'; try 'tessel " + args.front() +
                             " --help'\n");
    }
}

// Hex is read alike wherever it is given: a 0x prefix and white space are
// allowed, and hex that does not decode is invalid data.
TEST(tessel, hex_reads_alike_in_eval_and_tx)
{
    // Status 1 covers an odd number of digits, characters that are not hex, and a file that opens
    // but holds something else; a missing file gives 2 instead. The byte-order mark is a literal
    // of its own because a \x escape takes in all hex digits that follow, and would swallow the
    // transaction's first ones.
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
    } cases[] = {
        {{"eval", "--hex", "5"}, "", 1},
        {{"eval", "--hex", "0xzz"}, "", 1},
        {{"eval", "--hex-file", data("sum.script")}, "", 1},
        {{"tx", "0200000000000000000000"}, "", 1},
        {{"tx", "-"}, "02000000000000000000zz\n", 1},
        {{"eval", "--hex", "0x5152"}, "", 0},
        {{"eval", "--hex-file", "-"}, "  0x51 52\n", 0},
        {{"tx", "0x02000000000000000000"}, "", 0},
        {{"tx", " 02000000000000000000\n"}, "", 0},
        {{"tx", "-"}, "\t0x02000000000000000000\r\n\n", 0},
        // Broken over lines, or after a byte-order mark, as --hex-file takes it.
        {{"tx", "-"}, "0200000000\n00000000\r\n00\n", 0},
        {{"tx", "-"}, "\xef\xbb\xbf" "02000000000000000000\n", 0},
        {{"eval", "--hex-file", "-"}, "51\n52\n", 0},
    };
    for (const auto& c : cases) {
        const auto r = tessel(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
        // Output appears exactly when the hex decodes: on failure nothing has run, so eval does
        // not print even empty stacks.
        EXPECT_EQ(r.out.empty(), c.status != 0) << c.args.back();
    }
}

// "-" reads script text from standard input; alone in a script it is no
// word, not a silent empty push.
TEST(tessel_eval, a_lone_dash_reads_standard_input_and_is_no_script_word)
{
    const auto piped = tessel({"eval", "-"}, "1 2\nOP_ADD\n");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, "stack: {0x03} (3)\naltstack:\n");

    // Only an argument that is "-" as a whole stands for standard input; inside script text the
    // dash goes to the parser, which rejects it at column 6, after "OP_1 ".
    const auto dash = tessel({"eval", "OP_1 - OP_2"});
    EXPECT_EQ(dash.status, 1);
    EXPECT_EQ(dash.err,
              "<text>:1: Error parsing script: '-' is not a number (write 0 or OP_0 for an empty push) "
              "near '-' (column 6)\n");
}

TEST(tessel, help_lists_every_command)
{
    const auto r = tessel({"--help"});
    EXPECT_EQ(r.status, 0);
    // The line feed and two blanks before the name, and the blank after it, match an entry of the
    // command list and not the same word inside a sentence.
    for (const char* name : {"run", "eval", "tx"})
        EXPECT_NE(r.out.find(std::string("\n  ") + name + " "), std::string::npos) << name;
    const auto run_help = tessel({"run", "--help"});
    EXPECT_EQ(run_help.status, 0);
    EXPECT_TRUE(run_help.out.starts_with("usage: tessel run "));
}

TEST(tessel_asm, asm_and_disasm_turn_text_and_bytes_into_each_other)
{
    // Comments and line ends vanish in assembly. The 20 before the data is its push length and
    // becomes the byte 14, giving 76 a9 14, the 20 bytes, 88 ac.
    const auto assembled = tessel({"asm", "-"}, "OP_DUP OP_HASH160 # the key's hash\n20 0x" + std::string(40, 'a') +
                                                    "\nOP_EQUALVERIFY OP_CHECKSIG\n");
    EXPECT_EQ(assembled.status, 0) << assembled.err;
    const std::string p2pkh = "76a914" + std::string(40, 'a') + "88ac";
    EXPECT_EQ(assembled.out, p2pkh + "\n");

    // The three extra bytes test what has no name: ba is shown as a bare byte, and 05 announces
    // five bytes where only one follows, so the rest is shown raw as 0x05aa.
    const auto text = tessel({"disasm", "0x" + p2pkh + "ba05aa"});
    EXPECT_EQ(text.out, "OP_DUP OP_HASH160 L20 0x" + std::string(40, 'a') + " OP_EQUALVERIFY OP_CHECKSIG 0xba 0x05aa\n");
    // The text without its final line feed is assembled again and must give the same bytes, the
    // cut-off push included.
    std::string line = text.out;
    line.pop_back();
    EXPECT_EQ(tessel({"asm", line}).out, p2pkh + "ba05aa\n");

    const auto bad_text = tessel({"asm", "OP_1\nBOGUS"});
    EXPECT_EQ(bad_text.status, 1);
    EXPECT_EQ(bad_text.err, "<text>:2: Error parsing script: BOGUS near 'BOGUS' (column 1)\n");
    // An odd number of digits is bad data, while no argument at all is bad usage.
    EXPECT_EQ(tessel({"disasm", "abc"}).status, 1);
    EXPECT_EQ(tessel({"disasm"}).status, 2);
}
