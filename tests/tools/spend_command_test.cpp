/*
 * Runs .spend files through the tool's run command and checks the verdict on an unlocking script
 * paired with a locking script. The fixture writes the two scripts and the .spend file that names
 * them into a scratch folder, and the tests pass on the path it returns. Some spends stand alone;
 * others are tied to a real transaction by extra lines, which makes signature checks possible. The
 * tests cover the text output, the trace, the JSON members and the messages for spend files that
 * cannot be used.
 */
#include "run_tool.h"
#include "scratch_folder.h"

#include <univalue.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder of spends, each written as a .spend file and its two scripts.
class tessel_spend : public ::testing::Test {
protected:
    // The .spend file holds bare names, unlocking script first, so the tool has to look for them
    // next to the .spend file. The missing newline after the second name is allowed.
    std::string spend(const std::string& name, const std::string& unlocking, const std::string& locking)
    {
        write(name + ".u.script", unlocking);
        write(name + ".l.script", locking);
        return write(name + ".spend", name + ".u.script\n" + name + ".l.script");
    }
    // Binary mode keeps line ends exactly as given. A name used before is overwritten, which lets
    // a loop reuse one file.
    std::string write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }

    // A spend of the 2009 payment's input, tied to it by `tie` (lines
    // after the two names).
    std::string payment_spend(const std::string& name, const std::string& unlocking, const std::string& tie)
    {
        // The `tie` lines refer to this file by name, so it has to be in the folder before the
        // spend is run.
        write("payment.hex", payment_hex() + "\n");
        write(name + ".u.script", unlocking);
        write(name + ".l.script", "65 0x" + std::string(payment_key) + " OP_CHECKSIG");
        return write(name + ".spend", name + ".u.script\n" + name + ".l.script\n" + tie);
    }

    // Takes the transaction from the first entry of the shared fixtures. A parse failure is
    // recorded by EXPECT, and the lookup below then works on whatever was read.
    static std::string payment_hex()
    {
        std::ifstream file(std::string(VECTORS_DIR) + "/fixtures.json");
        std::stringstream text;
        text << file.rdbuf();
        UniValue fixtures;
        EXPECT_TRUE(fixtures.read(text.str()));
        return fixtures[0]["tx"].get_str();
    }

    // The payment's signature, pushed, and the key of the output it spends.
    static constexpr const char* payment_signature =
        "71 0x304402204e45e16932b8af514961a1d3a1a25fdf3f4f7732e9d624c6c61548ab5fb8cd410220181522ec8eca07de4860a4a"
        "cdd12909d831cc56cbbac4622082221a8768d1d0901";
    static constexpr const char* payment_key =
        "0411db93e1dcdb8a016b49840f8c53bc1eb68a382e97b1482ecad7b148a6909a5cb2e0eaddfb84ccf9744464f82e160bfa9b8b64f9d"
        "4c03f999b8643f656b412a3";

    scratch_folder scratch_;
    const fs::path dir_ = scratch_.path();
};

}  // namespace

TEST_F(tessel_spend, a_spend_tied_to_its_transaction_checks_the_signature_and_is_judged_as_a_node_would)
{
    const std::string tie = "transaction=payment.hex\ninput=0\namount=5000000000\nflags=p2sh";
    // Changes one hex digit near the start of the signature's first number. The encoding stays
    // well formed, so the check itself returns false rather than stopping with an encoding error.
    const std::string bad_signature =
        std::string(payment_signature).replace(std::string(payment_signature).find("4e45"), 4, "4e46");
    // Each row after the first changes one thing about a spend that works. The amount is in
    // satoshis, so 5000000000 is the 50.00 that the outputs are worth; leaving the line out counts
    // as 0.00, and the transaction is rejected although its signature matched the key.
    const struct {
        const char* name;
        std::string unlocking;
        std::string tie;
        std::string verdict;
    } cases[] = {
        {"the payment", payment_signature, tie, "Spend succeeded"},
        {"a signature byte changed", bad_signature, tie,
         "Spend failed: the locking script ends with false on the stack"},
        {"the default flags want FORKID", payment_signature, "transaction=payment.hex\namount=5000000000",
         "Spend failed: locking script: Signature must use SIGHASH_FORKID"},
        {"an unlocking script that computes", std::string(payment_signature) + " 1 OP_DROP",
         "transaction=payment.hex\namount=5000000000\nflags=p2sh,sig_push_only",
         "Spend failed: the unlocking script is not push-only"},
        // The one input spends less than the outputs are worth.
        {"an amount too small", payment_signature, "transaction=payment.hex\nflags=p2sh",
         "Spend failed: transaction: the outputs are worth 50.00, more than the 0.00 the inputs spend"},
        {"a conditional the unlocking script leaves open", std::string(payment_signature) + "\n1 OP_IF", tie,
         "Spend failed: OP_IF opened in the unlocking script is not closed there"},
    };
    for (const auto& c : cases) {
        const auto r = tessel({"run", payment_spend("p", c.unlocking, c.tie)});
        EXPECT_EQ(r.status, c.verdict == "Spend succeeded" ? 0 : 1) << c.name << r.err;
        // The verdict is the last line, after the stacks, so only the end is compared.
        EXPECT_TRUE(r.out.ends_with("\n" + c.verdict + "\n")) << c.name << ": " << r.out;
        // The note that signatures cannot be checked belongs to runs without a transaction, and
        // these have one.
        EXPECT_EQ(r.err.find("note:"), std::string::npos) << c.name;
    }
    // The run on one engine checks the signature too.
    const auto trace = tessel({"run", "--trace", payment_spend("p", payment_signature, tie)});
    // The {0x01} under the OP_CHECKSIG line is the result of the check, so the traced run had the
    // transaction at hand as well.
    EXPECT_NE(trace.out.find("locking 1: 65 0x" + std::string(payment_key) + " OP_CHECKSIG\n  stack: {0x01} (1)"),
              std::string::npos)
        << trace.out;
}

TEST_F(tessel_spend, prints_the_verdict_after_the_stacks)
{
    // The 32 bytes are the SHA-256 of the text 'secret'. Splitting the lock over two lines also
    // shows that the stack carries over from line to line.
    const std::string lock =
        "OP_SHA256\n32 0x2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b OP_EQUAL";
    const auto hash_lock = tessel({"run", spend("hash", "'secret'", lock)});
    EXPECT_EQ(hash_lock.status, 0);
    EXPECT_EQ(hash_lock.out, "stack: {0x01} (1)\naltstack:\nSpend succeeded\n");
    EXPECT_EQ(hash_lock.err, "");

    const auto wrong = tessel({"run", spend("wrong", "1 2", "OP_EQUAL")});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.out, "stack: {} (0)\naltstack:\nSpend failed: the locking script ends with false on the stack\n");

    const auto error = tessel({"run", spend("error", "1\n2", "OP_ADD\nOP_RETURN")});
    EXPECT_EQ(error.status, 1);
    EXPECT_EQ(error.out, "stack: {0x03} (3)\naltstack:\nSpend failed: locking script: OP_RETURN was encountered\n");
    EXPECT_EQ(error.err, (dir_ / "error.l.script").string() + ":2: OP_RETURN was encountered\n");

    // Line numbers start again at 1 for each script, so the word before them is needed to tell the
    // two apart. OP_VERIFY takes the 1 that the unlocking script pushed, and the 1 shown
    // afterwards is the new one.
    const auto trace = tessel({"run", "--trace", spend("trace", "1", "OP_VERIFY 1")});
    EXPECT_EQ(trace.out,
              "unlocking 1: 1\n  stack: {0x01} (1)\n  altstack:\n"
              "locking 1: OP_VERIFY 1\n  stack: {0x01} (1)\n  altstack:\n"
              "stack: {0x01} (1)\naltstack:\nSpend succeeded\n");
}

TEST_F(tessel_spend, json_names_the_block_of_the_failing_line)
{
    // Block and line are set only when a particular line is at fault. A spend that runs to its end
    // with an empty stack fails as well, but no line caused it, so both are null.
    const struct {
        std::string unlocking, locking;
        std::string verdict;
        std::string block;  // empty for null
        int line;           // 0 for null
    } cases[] = {
        {"1", "1 OP_EQUAL", "Spend succeeded", "", 0},
        {"OP_1\nOP_NOSUCH", "1", "Spend failed: Error parsing script: OP_NOSUCH", "unlocking", 2},
        {"1", "OP_DROP", "Spend failed: the locking script ends with an empty stack", "", 0},
        // A node does not let a conditional cross from one script into the
        // other; its opcodes already make the unlocking script more than
        // pushes, so the run stops before its first line.
        {"1 OP_IF", "1", "Spend failed: the unlocking script is not push-only", "unlocking", 1},
        {"0", "OP_VERIFY", "Spend failed: locking script: Script failed an OP_VERIFY operation", "locking", 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter gives each case its own files, s0 to s4.
        const auto r = tessel({"run", "--json", spend("s" + std::to_string(n++), c.unlocking, c.locking)});
        UniValue o;
        ASSERT_TRUE(o.read(r.out)) << r.out;
        EXPECT_EQ(r.status, c.verdict == "Spend succeeded" ? 0 : 1) << c.verdict;
        EXPECT_EQ(o["verdict"].get_str(), c.verdict);
        EXPECT_EQ(o["succeeded"].get_bool(), c.verdict == "Spend succeeded") << c.verdict;
        EXPECT_EQ(o["block"].isNull() ? "" : o["block"].get_str(), c.block) << c.verdict;
        // Lines count from 1, so 0 is free to stand for null.
        EXPECT_EQ(o["line"].isNull() ? 0 : o["line"].get_int(), c.line) << c.verdict;
    }
    // A plain script is not a spend, so its JSON has no verdict to give, even when it succeeds.
    UniValue plain;
    ASSERT_TRUE(plain.read(tessel({"run", "--json", write("plain.script", "1")}).out));
    EXPECT_TRUE(plain["verdict"].isNull());
}

TEST_F(tessel_spend, bad_spend_files_are_usage_errors_with_the_studio_messages)
{
    // A valid script, so that each failure below comes from the spend file and not from what it
    // names.
    write("u.script", "1");
    // A transaction line takes either hex or a file name, and text that is not hex is reported as
    // a file that cannot be opened. The amount limit is 21,000,000 coins of 100,000,000 satoshis
    // each, and the amount tried has too many digits for a 64-bit integer. Inputs count from 0, so
    // input 1 does not exist in a transaction with one input.
    const struct {
        std::string text;
        std::string err;
    } cases[] = {
        {"", "The spend file is empty: it names no scripts."},
        {"u.script", "Unable to read from file."},
        {"u.script\n", "No locking script filename specified."},
        {"u.script\nu.script\ntransaction=" + payment_hex() + "\namount=99999999999999999999999999",
         "Line 4 of the spend: the amount '99999999999999999999999999' is out of range: at most 2100000000000000 "
         "satoshis (21,000,000 coins)"},
        {"\nu.script", "No unlocking script filename specified."},
        {"u.script\nmissing.script", "Unable to open the locking script 'missing.script'"},
        {"u.script\nu.script\nflags=fast", "Line 3 of the spend: the flags 'fast' are not flag names (see tessel flags)"},
        {"u.script\nu.script\ntransaction=missing.hex", "Unable to open the transaction 'missing.hex'"},
        {"u.script\nu.script\ntransaction=" + payment_hex() + "\ninput=1",
         "The spend's input 1 is not in the transaction, which has 1 input"},
    };
    for (const auto& c : cases) {
        const std::string path = write("bad.spend", c.text);
        const auto r = tessel({"run", path});
        // Status 2 keeps a spend file that cannot be used apart from a spend that was run and
        // failed, which gives 1.
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_EQ(r.err, path + ": " + c.err + "\n");
    }
}
