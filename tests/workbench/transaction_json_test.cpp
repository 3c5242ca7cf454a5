/*
 * Checks transactions written as JSON and copied as JSON or hex. Most tests start from one
 * hand-built hex transaction, decode it and compare the output as exact text, which also pins the
 * order of members and the spacing. The others build odd transactions directly to reach coinbase
 * inputs and extreme values.
 */
#include "bitcoin/transaction_wire.h"
#include "workbench/transaction_json.h"

#include <tessel/hex.h>

#include <univalue.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A signature of 70 bytes in DER form: 0x44 is the 68 bytes that follow the first two.
const std::string der =
    "3044022079be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798"
    "02201ebbe2e1bf8b0c1c3c5d7e4e8b21c1e7a0c1f29cc2bd0d22a0b06f8e0c7c55b4";
const std::string pubkey = "0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798";
// 0x47 pushes 71 bytes, the 70 of the signature and its hash type 0x41; 0x21 pushes the 33 of the
// key. With both push bytes that makes 106, the 0x6a in spend_hex.
const std::string unlocking = "47" + der + "41" + "21" + pubkey;
const std::string h20 = "00112233445566778899aabbccddeeff00112233";
const std::string p2pkh = "76a914" + h20 + "88ac";

// Spends output 1 of a transaction whose id bytes are 00..1f, pays 12345
// satoshis to a key hash, and has an output not yet filled in (value -1).
const std::string spend_hex =
    "0200000001000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f010000006a" + unlocking +
    "feffffff0239300000000000001976a914" + h20 + "88acffffffffffffffff0000000000";

// A failed decode is recorded but does not stop the test, since GoogleTest's ASSERT macros cannot
// be used in a function that returns a value.
CMutableTransaction decoded(const std::string& hex)
{
    CMutableTransaction tx;
    EXPECT_TRUE(decode_transaction_hex(hex, tx));
    return tx;
}

}  // namespace

TEST(transaction_json, members_in_order_compactly_written)
{
    // Ids print with their bytes reversed, so the spent id 00..1f appears below as 1f..00. Amounts
    // print in coins of 100000000 satoshis: 12345 becomes 0.00012345 and the unfilled -1 becomes
    // -0.00000001.
    const std::string id = "11cc305e411b23b087d10c88866fe8e52373f47fcd5fbf9509a3514c30ba0622";
    const std::string expected =
        R"({"txid":")" + id + R"(","hash":")" + id + R"(","size":200,"version":2,"locktime":0,)"
        R"("vin":[{"txid":"1f1e1d1c1b1a191817161514131211100f0e0d0c0b0a09080706050403020100","vout":1,)"
        R"("scriptSig":{"asm":"71 0x)" + der + R"([ALL|FORKID] 33 0x)" + pubkey + R"(","hex":")" + unlocking +
        R"("},"sequence":4294967294}],)"
        R"("vout":[{"value":0.00012345,"n":0,"scriptPubKey":{"asm":"OP_DUP OP_HASH160 20 0x)" + h20 +
        R"( OP_EQUALVERIFY OP_CHECKSIG","hex":")" + p2pkh + R"("}},)"
        R"({"value":-0.00000001,"n":1,"scriptPubKey":{"asm":"","hex":""}}]})";
    EXPECT_EQ(transaction_to_json(decoded(spend_hex)).write(), expected);
}

TEST(transaction_json, coinbase_input_shows_only_its_script_and_sequence)
{
    CMutableTransaction tx;
    // An input left at its defaults counts as a coinbase input, whose script is shown as plain hex
    // without asm.
    tx.inputs.emplace_back();
    tx.inputs[0].unlocking_script.push_back(0x51);
    tx.inputs[0].unlocking_script.push_back(0xab);
    const UniValue json = transaction_to_json(tx);
    EXPECT_EQ(json["vin"].write(), R"([{"coinbase":"51ab","sequence":4294967295}])");
    EXPECT_EQ(json["vout"].write(), "[]");
    EXPECT_EQ(json["locktime"].write(), "0");
}

TEST(transaction_json, locking_scripts_never_decode_signatures)
{
    CMutableTransaction tx = decoded(spend_hex);
    // The same bytes that showed [ALL|FORKID] in an input must keep their plain trailing 41 in an
    // output.
    tx.outputs[0].locking_script = tx.inputs[0].unlocking_script;
    const UniValue json = transaction_to_json(tx);
    EXPECT_EQ(json["vout"][0]["scriptPubKey"]["asm"].get_str(),
              "71 0x" + der + "41 33 0x" + pubkey);
}

TEST(transaction_json, extreme_fields_print_in_range)
{
    CMutableTransaction tx;
    tx.version = -1;
    tx.lock_time = 0xffffffff;
    // The lowest 64-bit value has no positive counterpart in 64 bits, so printing it by flipping
    // the sign first would overflow.
    tx.outputs.push_back({INT64_MIN, CScript()});
    const UniValue json = transaction_to_json(tx);
    EXPECT_EQ(json["version"].write(), "-1");
    EXPECT_EQ(json["locktime"].write(), "4294967295");
    EXPECT_EQ(json["vout"][0]["value"].write(), "-92233720368.54775808");
}

TEST(transaction_json, copy_puts_both_formats_and_the_requested_one_as_text)
{
    const CMutableTransaction tx = decoded(spend_hex);
    // Both copies carry both formats; the format asked for decides just what plain_text gives.
    const transaction_copy as_json = copy_transaction(tx, copy_format::json);
    const transaction_copy as_hex = copy_transaction(tx, copy_format::hex);
    EXPECT_EQ(as_json.json, transaction_to_json(tx).write());
    EXPECT_EQ(as_json.hex, spend_hex);
    EXPECT_EQ(as_json.plain_text(), as_json.json);
    EXPECT_EQ(as_hex.plain_text(), spend_hex);
    EXPECT_EQ(as_hex.json, as_json.json);
}
