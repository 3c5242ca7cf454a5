// tessel keygen, key and sign: keys only from files or standard input,
// never on the command line; every kind of output the templates make,
// under every hash type, signed into a transaction that then verifies.

#include "bitcoin/private_key.h"
#include "bitcoin/transaction_wire.h"
#include "run_tool.h"
#include "scratch_folder.h"
#include "workbench/script_placeholders.h"
#include "workbench/script_templates.h"

#include <tessel/hex.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;

// The keys of 1, 2 and 3 repeated 32 times, as hex.
std::string key_hex(int n)
{
    // Works for a single digit only: 1 gives 64 characters '1', which read as 32 bytes of 0x11.
    return std::string(64, static_cast<char>('0' + n));
}

// The parse result is used without a check, so n must give a key that private_key::parse accepts,
// as 1 to 3 do.
bytes pubkey(int n)
{
    std::string error;
    return private_key::parse(key_hex(n), error)->public_key();
}

std::string hex_of(const CScript& script)
{
    // Gives the raw script bytes as hex, the form that the last part of --spent takes.
    return encode_hex(bytes(script.begin(), script.end()));
}

class tessel_sign : public ::testing::Test {
protected:
    // Each call writes the file again with the same content, so a loop may ask for the same key
    // many times. The newline at the end is part of the test: the tool has to accept it.
    std::string key_file(int n)
    {
        const fs::path path = dir_ / ("key" + std::to_string(n));
        std::ofstream(path) << key_hex(n) << '\n';
        return path.string();
    }

    scratch_folder scratch_;
    // Must stay below scratch_, because members are initialised in the order they are declared and
    // this one reads the folder's path.
    const fs::path dir_ = scratch_.path();
};

using kind = lock_kind;

// The spent output and the unlocking script the template writes for it:
// key 1, or two of keys 1 to 3.
std::pair<CScript, CScript> shape(kind k)
{
    template_keys keys{{pubkey(1)}};
    if (k == kind::multisig || k == kind::p2sh_multisig)
        keys = {{pubkey(1), pubkey(2), pubkey(3)}, 2};
    // Both scripts come from the same kind and the same keys, since the unlocking side only fits a
    // lock made from them.
    return {locking_template(k, keys), unlocking_template(k, keys)};
}

// Builds two inputs and two outputs and puts the unlocking script on input 1 alone. Signing an
// input other than 0 shows that the index is respected, and output 1 gives a SINGLE signature of
// input 1 something to commit to.
CMutableTransaction spending(const CScript& unlocking)
{
    CMutableTransaction tx;
    for (unsigned char i = 0; i < 2; ++i) {
        TransactionInput input;
        // Fills each txid with its own byte, d0 or d1, so that no two inputs spend the same
        // output.
        input.previous_output.txid.bytes.fill(static_cast<unsigned char>(0xd0 + i));
        input.previous_output.index = i;
        tx.inputs.push_back(input);
        tx.outputs.push_back({20'000, CScript().append_opcode(OP_1)});
    }
    tx.inputs[1].unlocking_script = unlocking;
    return tx;
}

}  // namespace

TEST_F(tessel_sign, keygen_and_key_show_the_same_key)
{
    const tool_run made = tessel({"keygen", "--testnet"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "Whoever sees this key can spend what it locks: keep it secret.\n");
    // Skips the five characters of label before the key and stops at the end of the first line.
    const std::string wif = made.out.substr(5, made.out.find('\n') - 5);
    // WIF for a test network key with a compressed public key starts with 'c'; on the main network
    // it starts with 'K' or 'L', as checked further down.
    EXPECT_TRUE(wif.starts_with('c')) << made.out;
    std::ofstream(dir_ / "made") << wif;
    const tool_run shown = tessel({"key", "--key-file", (dir_ / "made").string()});
    EXPECT_EQ(shown.out, made.out);

    // Typed as hex, a key is shown as WIF for the main network, which reads
    // back as the same key.
    const tool_run typed = tessel({"key", "--key-file", "-"}, key_hex(1) + "\n");
    const std::string typed_wif = typed.out.substr(5, typed.out.find('\n') - 5);
    EXPECT_TRUE(typed_wif.starts_with('K') || typed_wif.starts_with('L')) << typed.out;
    EXPECT_EQ(typed.out.substr(typed.out.find('\n') + 1),
              "public key: " + encode_hex(pubkey(1)) + "\nHASH160: " + encode_hex(hash160(pubkey(1))) + "\n");
    // Feeds the WIF back in, without a newline this time, and expects the same three lines as for
    // the hex.
    EXPECT_EQ(tessel({"key", "--key-file", "-"}, typed_wif).out, typed.out);
    // An uncompressed public key starts with the byte 04, a compressed one with 02 or 03.
    EXPECT_NE(tessel({"keygen", "--uncompressed"}).out.find("\npublic key: 04"), std::string::npos);
}

// A key is refused on the command line, and bad key files are named
// without a byte of what they hold.
TEST_F(tessel_sign, keys_come_only_from_files_and_bad_ones_are_refused)
{
    const std::string secret = "KwCfBb50ZjDjuYpUogQAkT8QzuaNhTr6oSyyl4Y7wSU48gBNtgJu";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"key", "--key", secret},
                                                {"key", "--key=" + secret},
                                                {"sign", "00", "--input", "0", "--key", secret}}) {
        // The refusal has to point to --key-file without quoting the argument, because error text
        // often ends up in logs.
        const tool_run r = tessel(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("give --key-file FILE, or --key-file - "), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(secret), std::string::npos) << "the key is repeated";
    }
    // The same holds for a key given as a plain argument, with no option before it.
    EXPECT_EQ(tessel({"key", secret}).err.find(secret), std::string::npos);

    // Opening a pipe that has no writer normally blocks, so a tool that opened it like any other
    // file would hang here instead of failing.
    const fs::path fifo = dir_ / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    std::ofstream(dir_ / "big") << std::string(300, 'K');
    // Only the last character differs, so the text still has the length and alphabet of a key and
    // just the checksum can give it away.
    std::ofstream(dir_ / "typo") << secret.substr(0, 51) + "m";
    std::ofstream(dir_ / "zero") << std::string(64, '0');
    // Each `why` is the text after the file name. The zero key is well-formed hex and is refused
    // for its value, not its form.
    const struct {
        std::string file;
        std::string why;
    } cases[] = {
        {fifo.string(), "it is not a regular file"},
        {dir_.string(), "it is a folder, not a file"},
        {(dir_ / "big").string(), "it holds more than a key"},
        {(dir_ / "typo").string(),
         "not a key: neither 64 hex digits nor WIF (the text is not Base58Check, or its checksum does not match)"},
        {(dir_ / "zero").string(), "the key is zero or not below the order of the curve, so it is no private key"},
        {(dir_ / "missing").string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        const tool_run r = tessel({"key", "--key-file", c.file});
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_EQ(r.err, "tessel key: the key file " + c.file + ": " + c.why + "\n");
        EXPECT_EQ(r.out, "");
    }
}

// Each template's input under each of the twelve hash types, signed through
// the tool (m-of-n once per key), verifies; no key reaches the output.
TEST_F(tessel_sign, every_kind_and_hash_type_signs_an_input_that_verifies)
{
    const char* hash_types[] = {"ALL",         "NONE",         "SINGLE",         "ALL,ANYONECANPAY",
                                "NONE,ANYONECANPAY", "SINGLE,ANYONECANPAY"};
    for (const kind k : {kind::p2pk, kind::p2pkh, kind::multisig, kind::p2sh_multisig}) {
        const auto [locking, unlocking] = shape(k);
        // Doubles the six types to twelve. The flags must change along with the type: 140ab
        // includes enable_forkid, while the list of names for the original algorithm leaves it
        // out.
        for (const bool forkid : {true, false}) {
            for (const char* type : hash_types) {
                const std::string sighash = std::string(type) + (forkid ? ",FORKID" : "");
                const std::string flags = forkid ? "140ab" : "p2sh,strict_encoding,low_s,null_fail,sig_push_only";
                std::string tx = encode_transaction_hex(spending(unlocking));
                const bool multisig = k == kind::multisig || k == kind::p2sh_multisig;
                // Two of three keys sign, and 1 and 3 leave a gap, so the signatures must be
                // matched to keys that are not next to each other.
                for (const int signer : multisig ? std::vector<int>{1, 3} : std::vector<int>{1}) {
                    const fs::path out = dir_ / "signed.hex";
                    const tool_run r = tessel({"sign", tx, "--input", "1", "--spent", "1:50000:" + hex_of(locking),
                                               "--key-file", key_file(signer), "--sighash", sighash, "--flags", flags,
                                               "-o", out.string()});
                    // Stops the test on failure, because signed.hex may still hold the transaction
                    // of an earlier round and would be read as if it were new.
                    ASSERT_EQ(r.status, 0) << sighash << ": " << r.err;
                    std::ifstream in(out);
                    // The signed transaction becomes the input of the next round, so the second
                    // signer adds to the first one's signature instead of starting over.
                    std::getline(in, tx);
                    EXPECT_EQ(tx.find(key_hex(signer)), std::string::npos);
                }
                const tool_run verified =
                    tessel({"verify", tx, "--input", "1", "--spent", "1:50000:" + hex_of(locking), "--flags", flags});
                EXPECT_EQ(verified.out, "input 1: verified\n") << static_cast<int>(k) << " " << sighash;
            }
        }
    }
}

TEST_F(tessel_sign, what_cannot_be_signed_changes_nothing)
{
    const auto [locking, unlocking] = shape(kind::p2pk);
    CMutableTransaction one_output = spending(unlocking);
    // Leaves input 1 without an output of the same index, which is what the SINGLE case below
    // needs.
    one_output.outputs.resize(1);
    const std::string tx = encode_transaction_hex(one_output);
    const std::string spent = "1:50000:" + hex_of(locking);
    // Status 2 means the request was refused before signing; status 1 means a signature was made
    // but the input did not verify with it.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--input", "5", "--spent", spent}, 2, "tessel sign: --input 5: the transaction has inputs 0 to 1\n"},
        {{"--input", "1"}, 2,
         "tessel sign: input 1: the output it spends is needed; give --spent 1:SATOSHIS:LOCKING_SCRIPT_HEX or the "
         "previous transaction with --prev-tx\n"},
        {{"--input", "1", "--spent", spent, "--sighash", "ALL,ALL"}, 2,
         "tessel sign: --sighash takes ALL, NONE or SINGLE, with ANYONECANPAY and FORKID joined by commas, not "
         "'ALL,ALL'\n"},
        {{"--input", "1", "--spent", spent, "--sighash", "SINGLE", "--flags", "p2sh"}, 2,
         "tessel sign: input 1 has no output 1: a SINGLE signature of it by the original algorithm signs the value "
         "1, which anyone can use again in any transaction; give --confirm-single to sign it all the same\n"},
        // The key of 2 does not open an output locked to the key of 1.
        {{"--input", "1", "--spent", spent, "--key-file", "KEY2"}, 1,
         "tessel sign: input 1: does not verify with the new signature: locking script: Signature must be zero for "
         "failed CHECK(MULTI)SIG operation\n"},
    };
    for (const auto& c : cases) {
        // Starts with the key of 1; the options of the case follow, so the last case gives
        // --key-file a second time and its expected failure depends on the key of 2 doing the
        // signing.
        std::vector<std::string> args = {"sign", tx, "--key-file", key_file(1)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        for (std::string& arg : args)
            if (arg == "KEY2")
                arg = key_file(2);
        const tool_run r = tessel(args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err, c.err);
        // Nothing on standard output, so a failed run cannot be piped on as if it had produced a
        // transaction.
        EXPECT_EQ(r.out, "");
    }
    // The same request as the refused SINGLE case, with the confirmation added, now succeeds.
    EXPECT_EQ(tessel({"sign", tx, "--input", "1", "--spent", spent, "--key-file", key_file(1), "--sighash", "SINGLE",
                      "--flags", "p2sh", "--confirm-single"})
                  .status,
              0);
}
