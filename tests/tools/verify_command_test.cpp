/*
 * Checks "tessel verify" against a real payment and altered copies of it. fixture() supplies the
 * payment and the transaction it spends as hex, changed() decodes such hex, edits the transaction
 * and encodes it again, and tessel() runs the command on the result. The tests follow the order in
 * which verify can stop: input it cannot use gives exit status 2, a transaction refused as a whole
 * or an input whose scripts fail gives 1, and a verified one gives 0. The payment was signed by
 * the original algorithm, so tests that want it to pass name the p2sh flag instead of relying on
 * the default flags.
 */
#include "bitcoin/money.h"
#include "bitcoin/transaction_wire.h"
#include "run_tool.h"
#include "scratch_folder.h"

#include <tessel/hex.h>

#include <univalue.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The 2009 payment of fixtures.json and the transaction whose output 0 it
// spends: P2PK, signed by the original algorithm, so verified under p2sh.
struct payment {
    // Both members hold a whole serialized transaction in hex, the form in which the command
    // accepts it directly as an argument.
    std::string tx;
    std::string previous;
};

const payment& fixture()
{
    // The file is read at the first call and kept until the program ends, so callers may hold
    // references to the strings.
    static const payment read = [] {
        std::ifstream file(std::string(VECTORS_DIR) + "/fixtures.json");
        std::stringstream text;
        text << file.rdbuf();
        UniValue entries;
        // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
        // lambda that returns a payment.
        EXPECT_TRUE(entries.read(text.str()));
        const UniValue& first = entries[0];
        // The tests pass "--flags p2sh" by hand, so this notices if another entry, made for other
        // flags, becomes the first in the file.
        EXPECT_EQ(first["flags"].get_str(), "p2sh");
        return payment{first["tx"].get_str(), first["previous_transactions"][0].get_str()};
    }();
    return read;
}

// Returns the hex of an edited copy. The signature is carried over and not renewed, so an edit to
// anything it covers makes it wrong. `change` is a plain function pointer, which only a lambda
// without captures converts to.
std::string changed(const std::string& hex, void (*change)(CMutableTransaction&))
{
    CMutableTransaction tx;
    EXPECT_TRUE(decode_transaction_hex(hex, tx));
    change(tx);
    return encode_transaction_hex(tx);
}

}  // namespace

TEST(tessel_verify, a_real_payment_verifies_against_the_transaction_it_spends)
{
    const auto r = tessel({"verify", fixture().tx, "--prev-tx", fixture().previous, "--flags", "p2sh"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "input 0: verified\n");

    // The same output named by hand.
    CMutableTransaction previous;
    ASSERT_TRUE(decode_transaction_hex(fixture().previous, previous));
    // The form is INPUT:SATOSHIS:LOCKING_SCRIPT_HEX. The 5000000000 satoshis are 50 coins of
    // 100,000,000 each, the value of the output spent. The script's bytes are copied to a vector
    // to be encoded as hex.
    const std::string spent = "0:5000000000:" + encode_hex(std::vector<unsigned char>(
                                                    previous.outputs[0].locking_script.begin(),
                                                    previous.outputs[0].locking_script.end()));
    EXPECT_EQ(tessel({"verify", fixture().tx, "--spent", spent, "--flags", "p2sh"}).out, "input 0: verified\n");

    // The default flags want FORKID signatures.
    const auto forkid = tessel({"verify", fixture().tx, "--prev-tx", fixture().previous});
    EXPECT_EQ(forkid.status, 1);
    EXPECT_EQ(forkid.out, "input 0: failed: locking script: Signature must use SIGHASH_FORKID\n");
}

TEST(tessel_verify, a_change_the_signature_covers_makes_the_payment_fail)
{
    // Each edit keeps the transaction well formed, so that the signature check is what fails. The
    // value is lowered because outputs worth more than the inputs spend would be refused before
    // any script runs. Byte 10 of the unlocking script lies inside the signature's first number:
    // byte 0 is the push length, bytes 1 to 4 are the DER headers 30 44 02 20, and the number
    // starts at byte 5. The encoding thus stays valid.
    const struct {
        const char* name;
        void (*change)(CMutableTransaction&);
    } cases[] = {
        {"an output value", [](CMutableTransaction& tx) { tx.outputs[1].value -= 1; }},
        {"the lock time", [](CMutableTransaction& tx) { tx.lock_time = 1; }},
        {"a signature byte", [](CMutableTransaction& tx) { tx.inputs[0].unlocking_script[10] ^= 0x01; }},
    };
    for (const auto& c : cases) {
        const auto r =
            tessel({"verify", changed(fixture().tx, c.change), "--prev-tx", fixture().previous, "--flags", "p2sh"});
        EXPECT_EQ(r.status, 1) << c.name;
        // A signature that does not match is no script error: OP_CHECKSIG pushes false, and the
        // input fails because that is what the script ends with.
        EXPECT_EQ(r.out, "input 0: failed: the locking script ends with false on the stack\n") << c.name;
    }
}

TEST(tessel_verify, json_reports_each_input_with_the_engine_code)
{
    const std::string broken = changed(fixture().tx, [](CMutableTransaction& tx) { tx.lock_time = 1; });
    const auto r = tessel({"verify", broken, "--prev-tx", fixture().previous, "--flags", "p2sh", "--json"});
    EXPECT_EQ(r.status, 1);
    // The lock time is part of what the id hashes, so the expected id is computed from the altered
    // hex and differs from the original payment's, which the successful case below spells out.
    // False is the empty byte string, hence the stack [""].
    EXPECT_EQ(r.out, R"({"txid":")" + hash_to_hex(transaction_id([&] {
                         CMutableTransaction tx;
                         decode_transaction_hex(broken, tx);
                         return tx;
                     }())) + R"(","ok":false,"inputs":[{"index":0,"ok":false,"error":2,)"
                     R"("message":"the locking script ends with false on the stack","stack":[""],"altstack":[]}]})"
                     "\n");

    const auto ok = tessel({"verify", fixture().tx, "--prev-tx", fixture().previous, "--flags", "p2sh", "--json"});
    EXPECT_EQ(ok.out, R"({"txid":"f4184fc596403b9d638783cf57adfe4c75c605f6356fbc91338530e9831e9e16","ok":true,)"
                      R"("inputs":[{"index":0,"ok":true,"error":0,"message":"No error","stack":["01"],"altstack":[]}]})"
                      "\n");
}

TEST(tessel_verify, trace_shows_each_script_and_each_signature_check)
{
    const auto r = tessel({"verify", fixture().tx, "--prev-tx", fixture().previous, "--flags", "p2sh", "--trace"});
    EXPECT_EQ(r.status, 0);
    // Shared by both trace modes below. The hash type is the last byte of the signature push, and
    // the key is the one in the locking script.
    const std::string check =
        "  signature check: hash type ALL (0x01), digest "
        "19cb0b22bacd576d574d8df3f8807d29f1ad45424925639d1e10105f14c6057a, public key "
        "0411db93e1dcdb8a016b49840f8c53bc1eb68a382e97b1482ecad7b148a6909a5cb2e0eaddfb84ccf9744464f82e160bfa9b8b64"
        "f9d4c03f999b8643f656b412a3: verified\n";
    // The push of 71 bytes is the signature with its hash type: 30 44 announces 68 bytes (hex 44),
    // the two header bytes make it 70, and the hash type is the last.
    EXPECT_TRUE(r.out.starts_with("input 0\nunlocking script: 71 0x304402204e45e169")) << r.out;
    // Fixes the order of the trace: the opcode, the signature check it made, the stacks after it,
    // then the verdict on the input.
    EXPECT_NE(r.out.find("OP_CHECKSIG\n" + check + "  stack: {0x01} (1)\n  altstack:\ninput 0: verified\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("preimage"), std::string::npos);

    const auto sighash =
        tessel({"verify", fixture().tx, "--prev-tx", fixture().previous, "--flags", "p2sh", "--trace=sighash"});
    // The preimage is what the digest is taken over. It starts with version 1 and the input count
    // 01, then the id of the transaction spent in serialized order, which is why c997a5e5 is the
    // reverse of that id's last four bytes. At its end, ac is the OP_CHECKSIG that closes the last
    // output's script, followed by two four-byte numbers.
    EXPECT_NE(sighash.out.find(check + "  preimage: 0100000001c997a5e5"), std::string::npos) << sighash.out;
    EXPECT_NE(sighash.out.find("ac0000000001000000\n"), std::string::npos);  // lock time, then hash type ALL
}

// A push shows its bytes: as a number 0x00000080 would read as 0.
TEST(tessel_verify, trace_shows_the_bytes_each_push_pushes)
{
    // The unlocking script is five bytes long: 04, then the four bytes it pushes. As a
    // little-endian script number 00000080 is a negative zero. The locking script 7551 below is
    // OP_DROP OP_1, which discards the push and leaves true, so the input verifies whatever was
    // pushed.
    const std::string tx = "0200000001" + std::string(64, '1') + "00000000" + "050400000080" + "ffffffff" +
                           "01" + "0100000000000000" + "0151" + "00000000";
    const auto r = tessel({"verify", tx, "--spent", "0:1:7551", "--flags", "0", "--trace"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("input 0\nunlocking script: 4 0x00000080\n")) << r.out;
}

TEST(tessel_verify, reads_transactions_from_files_and_standard_input)
{
    const scratch_folder scratch;
    const fs::path& dir = scratch.path();
    // Between them the two calls take each transaction in more than one form: the payment from
    // standard input and from a file, the previous transaction from a file and as hex. This file
    // has no final line feed while the other inputs end with one, and both are accepted.
    std::ofstream(dir / "payment.txn") << fixture().tx;
    std::ofstream(dir / "previous.hex") << fixture().previous << "\n";
    const auto r = tessel({"verify", "-", "--prev-tx", (dir / "previous.hex").string(), "--flags", "p2sh"},
                          fixture().tx + "\n");
    EXPECT_EQ(r.out, "input 0: verified\n") << r.err;
    const auto txn = tessel({"verify", (dir / "payment.txn").string(), "--prev-tx", fixture().previous, "--flags",
                             "p2sh"});
    EXPECT_EQ(txn.out, "input 0: verified\n") << txn.err;
}

TEST(tessel_verify, bad_input_is_named_with_exit_status_2)
{
    const std::string& tx = fixture().tx;
    const std::string& previous = fixture().previous;
    // Another lock time gives the transaction another id, so the payment no longer refers to it.
    const std::string other_previous = changed(previous, [](CMutableTransaction& p) { p.lock_time = 7; });
    // The transaction spent has a single output, number 0, so index 3 points past its end.
    const std::string no_such_output = changed(tx, [](CMutableTransaction& t) { t.inputs[0].previous_output.index = 3; });
    // Status 2 means that verify could not reach a verdict, so hex that does not decode belongs
    // here too, although the tx command answers it with 1. A long argument is cut to its first 40
    // characters in the message, with the number left out in parentheses. The highest amount
    // allowed is 21,000,000 coins times 100,000,000 satoshis.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"0100"}, "<hex>: Unable to decode transaction hex"},
        {{"no-such-file.txn"}, "no-such-file.txn: cannot read: No such file or directory"},
        {{tx}, "input 0: no spent output is named; give --spent 0:SATOSHIS:LOCKING_SCRIPT_HEX or the previous "
               "transaction with --prev-tx"},
        {{tx, "--input", "1", "--prev-tx", previous}, "--input 1: the transaction has only input 0"},
        {{tx, "--spent", "2:100:51"}, "--spent 2:100:51: no input '2': the transaction has only input 0"},
        {{tx, "--spent", "0:1e8:51"}, "--spent 0:1e8:51: the amount '1e8' is not a whole number of satoshis"},
        {{tx, "--input", "abc", "--prev-tx", previous}, "--input abc: not a number; inputs are counted from 0"},
        {{tx, "--input", "-1", "--prev-tx", previous}, "--input -1: not a number; inputs are counted from 0"},
        {{tx, "--spent", "x:100:51"}, "--spent x:100:51: the input 'x' is not a number"},
        {{tx, "--spent", "0:99999999999999999999999999:51"},
         "--spent 0:99999999999999999999999999:51: the amount '99999999999999999999999999' is out of range: at most "
         "2100000000000000 satoshis (21,000,000 coins)"},
        {{"-", "--prev-tx", "-"}, "standard input (-) can be read only once"},
        {{tx, "--spent", "0:100:5"}, "--spent 0:100:5: the locking script is not hex"},
        {{tx, "--spent", "0:100"}, "--spent 0:100: expected INPUT:SATOSHIS:LOCKING_SCRIPT_HEX"},
        {{tx, "--prev-tx", other_previous},
         "--prev-tx " + other_previous.substr(0, 40) + "... (" + std::to_string(other_previous.size() - 40) +
             " more bytes): no input spends an output of transaction " +
             hash_to_hex(transaction_id([&] {
                 // The message names the id of the altered transaction, so it has to be computed
                 // from that hex.
                 CMutableTransaction p;
                 decode_transaction_hex(other_previous, p);
                 return p;
             }()))},
        {{no_such_output, "--prev-tx", previous},
         "input 0 spends output 3 of 0437cd7f8525ceed2324359c2d0ba26006d92d856a9c20fa0241106ee5a597c9, which has 1 "
         "outputs"},
        {{tx, "--prev-tx", previous, "--flags", "fast"},
         "--flags takes up to eight hex digits or flag names joined by commas (see 'tessel flags'), not 'fast'"},
    };
    for (const auto& c : cases) {
        // The cases leave out the command name, which is put in front here.
        std::vector<std::string> args = {"verify"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = tessel(args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, "tessel verify: " + c.message + "\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(tessel_verify, a_transaction_a_node_refuses_as_a_whole_runs_no_input)
{
    // The payment's only input is added a second time, so both copies name the same output.
    const std::string duplicate = changed(fixture().tx, [](CMutableTransaction& tx) {
        tx.inputs.push_back(tx.inputs[0]);
    });
    const std::string outpoint = "0437cd7f8525ceed2324359c2d0ba26006d92d856a9c20fa0241106ee5a597c9:0";
    const auto r = tessel({"verify", duplicate, "--prev-tx", fixture().previous, "--flags", "p2sh"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "transaction: inputs 0 and 1 spend the same output " + outpoint + "\n");

    const auto json = tessel({"verify", duplicate, "--prev-tx", fixture().previous, "--flags", "p2sh", "--json"});
    EXPECT_EQ(json.status, 1);
    // The output is parsed here instead of compared as text. For a refusal of the whole
    // transaction "error" is a string and "inputs" is empty, whereas a single input reports a
    // number. write() gives the JSON form, so "false" without quotes proves a boolean.
    UniValue o;
    ASSERT_TRUE(o.read(json.out)) << json.out;
    EXPECT_EQ(o["ok"].write(), "false");
    EXPECT_EQ(o["error"].get_str(), "bad-txns-inputs-duplicate");
    EXPECT_EQ(o["message"].get_str(), "inputs 0 and 1 spend the same output " + outpoint);
    EXPECT_EQ(o["inputs"].size(), 0u);

    // Every amount spent is known: the outputs may not be worth more.
    const auto greedy = tessel({"verify", changed(fixture().tx, [](CMutableTransaction& tx) {
                                    // Output 1 keeps its 40 coins, so the outputs add up to 90
                                    // against the 50 spent.
                                    tx.outputs[0].value = 50 * COIN;
                                }),
                                "--prev-tx", fixture().previous, "--flags", "p2sh"});
    EXPECT_EQ(greedy.status, 1);
    EXPECT_EQ(greedy.out,
              "transaction: the outputs are worth 90.00, more than the 50.00 the inputs spend\n");
}

TEST(tessel_verify, lock_time_finality_is_checked_against_a_given_block_only)
{
    // Both edits are needed: a lock time has no effect when all inputs have the final sequence
    // ffffffff, as an input's sequence of 0 does not.
    const std::string locked = changed(fixture().tx, [](CMutableTransaction& tx) {
        tx.lock_time = 200;
        tx.inputs[0].sequence = 0;
    });
    const std::vector<std::string> base = {"verify", locked, "--prev-tx", fixture().previous, "--flags", "p2sh"};
    // Appends options to a fresh copy of the common arguments, so the calls below do not affect
    // one another.
    const auto args = [&](std::vector<std::string> more) {
        std::vector<std::string> all = base;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The signature no longer matches; what matters is which rule says so.
    EXPECT_EQ(tessel(args({})).out, "input 0: failed: the locking script ends with false on the stack\n");
    // The lock time must be lower than the block's height: 200 is still locked at height 200 and
    // free at 201. Being below 500,000,000 it counts blocks, so the time given plays no part. Once
    // the rule is met, the scripts run and the broken signature is what fails.
    EXPECT_EQ(tessel(args({"--height", "200", "--time", "1700000000"})).out,
              "transaction: the lock time 200 is not yet reached and an input's sequence is not final\n");
    EXPECT_EQ(tessel(args({"--height", "201", "--time", "1700000000"})).out,
              "input 0: failed: the locking script ends with false on the stack\n");
    // A height without a time is bad usage (2), even though this lock time would need the height
    // alone.
    const auto half = tessel(args({"--height", "201"}));
    EXPECT_EQ(half.status, 2);
    EXPECT_EQ(half.err, "tessel verify: --height and --time come together: a lock time counts blocks or seconds, "
                        "and either may be set\n");
}

// Only the input checked needs the output it spends, and a .txn file's
// linked scripts are found beside it, wherever the tool runs.
TEST(tessel_verify, checks_one_input_of_a_txn_file_in_another_folder)
{
    const scratch_folder scratch;
    const fs::path dir = scratch.path() / "elsewhere";
    fs::create_directory(dir);
    CMutableTransaction tx;
    // The payment gets a second input that spends the payment's own output 0. The id must be taken
    // before the input is added, as adding it changes the id.
    ASSERT_TRUE(decode_transaction_hex(fixture().tx, tx));
    TransactionInput second;
    second.previous_output.txid = transaction_id(tx);
    second.previous_output.index = 0;
    tx.inputs.push_back(second);
    std::ofstream(dir / "pay.txn") << encode_transaction_hex(tx) << "\ninput[1]=one.script\n";
    // The Breakpoints line ends the script, so only OP_1 reaches the input.
    std::ofstream(dir / "one.script") << "OP_1\nBreakpoints";
    // Nothing is said about the output that input 0 spends, and that is no error as only input 1
    // is asked for. With one amount unknown the totals are not compared either, although the
    // outputs are worth more than the 0 satoshis named here.
    const auto r = tessel({"verify", (dir / "pay.txn").string(), "--input", "1", "--spent", "1:0:5187"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "input 1: verified\n");  // OP_1 from the linked script, then OP_1 OP_EQUAL
}
