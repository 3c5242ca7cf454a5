// The public test vectors in tests/data/vectors: signature hashes, and whole
// transactions that verify or fail with the outputs they spend.

#include "bitcoin/input_verifier.h"
#include "bitcoin/transaction_rules.h"
#include "bitcoin/transaction_wire.h"
#include "test_util.h"
#include "workbench/script_text.h"

#include <univalue.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

UniValue read_vectors(const std::string& name)
{
    std::ifstream file(std::string(VECTORS_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    UniValue rows;
    if (!rows.read(text.str()))
        ADD_FAILURE() << "cannot read " << name;
    return rows;
}

CMutableTransaction transaction_from_hex(const std::string& hex)
{
    CMutableTransaction tx;
    EXPECT_TRUE(decode_transaction_hex(hex, tx)) << hex;
    return tx;
}

// Each row: transaction, script code, input, 32-bit hash type, the digest
// with FORKID hashing enabled, the digest without it (both printed as
// numbers, byte-reversed), and a variant not used here.
TEST(transaction_vectors, signature_hashes_match_every_row)
{
    const UniValue rows = read_vectors("sighash.json");
    ASSERT_EQ(rows.size(), 1000u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const UniValue& row = rows[i];
        const CMutableTransaction tx = transaction_from_hex(row[0].get_str());
        const hashed_transaction hashed(tx);
        const CScript script_code = script_from_hex(row[1].get_str());
        const signed_input input{static_cast<std::size_t>(row[2].get_int()), 0};
        const auto hash_type = static_cast<std::uint32_t>(row[3].get_int());
        for (const auto& [flags, column] : {std::pair{std::uint32_t{flag_enable_forkid}, 4}, std::pair{0u, 5}}) {
            const Hash256 digest = signature_digest(signature_preimage(hashed, input, script_code, hash_type, flags));
            EXPECT_EQ(hash_to_hex(digest), row[column].get_str()) << "row " << i << ", column " << column;
        }
    }
}

std::uint32_t flags_of(const std::string& names)
{
    static const std::map<std::string, std::uint32_t> by_name = {
        {"NONE", 0},
        {"P2SH", flag_p2sh},
        {"NULLDUMMY", flag_null_dummy},
        {"DERSIG", flag_der_signatures},
        {"CHECKLOCKTIMEVERIFY", flag_check_locktime},
        {"CHECKSEQUENCEVERIFY", flag_check_sequence},
    };
    std::uint32_t flags = 0;
    std::stringstream list(names);
    for (std::string name; std::getline(list, name, ',');) {
        EXPECT_TRUE(by_name.contains(name)) << name;
        flags |= by_name.at(name);
    }
    return flags;
}

// Each row: the outputs spent ([txid, index, locking script in script text,
// optional amount]), the transaction, the flags. Returns the rule of the
// whole transaction that fails ("transaction: CODE"), or else the verdict of
// every input, "ok" or the failure's message.
std::vector<std::string> verify_row(const UniValue& row)
{
    std::map<std::pair<Hash256, std::uint32_t>, TransactionOutput> spent;
    for (const UniValue& output : row[0].getValues()) {
        const Hash256 txid = hash_from_hex(output[0].get_str());
        const auto index = static_cast<std::uint32_t>(output[1].get_int64());
        const std::int64_t amount = output.size() > 3 ? output[3].get_int64() : 0;
        spent[{txid, index}] = {amount, parse_script_text(output[2].get_str())};
    }
    const CMutableTransaction tx = transaction_from_hex(row[1].get_str());
    if (const auto broken = check_transaction_rules(tx))
        return {"transaction: " + broken->code};
    const hashed_transaction hashed(tx);
    const std::uint32_t flags = flags_of(row[2].get_str());
    std::vector<std::string> verdicts;
    for (std::size_t i = 0; i < tx.inputs.size(); ++i) {
        const auto& ref = tx.inputs[i].previous_output;
        const input_verdict verdict = verify_input(hashed, i, spent.at({ref.txid, ref.index}), flags);
        verdicts.push_back(verdict.ok ? "ok" : verdict.message);
    }
    return verdicts;
}

TEST(transaction_vectors, every_valid_transaction_verifies)
{
    const UniValue rows = read_vectors("tx_valid.json");
    ASSERT_EQ(rows.size(), 87u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> verdicts = verify_row(rows[i]);
        for (std::size_t input = 0; input < verdicts.size(); ++input)
            EXPECT_EQ(verdicts[input], "ok") << "row " << i << ", input " << input;
    }
}

// Rows of tx_invalid.json that break a rule of the whole transaction (their
// scripts succeed), and the rule.
const std::map<std::size_t, std::string> transaction_level_rows = {
    {5, "bad-txns-vout-empty"},           // "No outputs"
    {6, "bad-txns-vout-negative"},        // "Negative output"
    {7, "bad-txns-vout-toolarge"},        // "MAX_MONEY + 1 output"
    {8, "bad-txns-txouttotal-toolarge"},  // "MAX_MONEY output + 1 output"
    {9, "bad-txns-inputs-duplicate"},     // "Duplicate inputs"
    {10, "bad-cb-length"},                // "Coinbase of size 1"
    {11, "bad-cb-length"},                // "Coinbase of size 101"
    {12, "bad-txns-prevout-null"},        // "Null txin", as the first input
    {13, "bad-txns-prevout-null"},        // and as the second
};

// Rows in a wire form with a witness section, which transactions here do
// not have.
const std::set<std::size_t> witness_rows = {64, 66};

TEST(transaction_vectors, every_invalid_transaction_fails_its_rule)
{
    const UniValue rows = read_vectors("tx_invalid.json");
    ASSERT_EQ(rows.size(), 67u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (witness_rows.contains(i))
            continue;
        const std::vector<std::string> verdicts = verify_row(rows[i]);
        if (const auto rule = transaction_level_rows.find(i); rule != transaction_level_rows.end()) {
            EXPECT_EQ(verdicts, std::vector<std::string>{"transaction: " + rule->second}) << "row " << i;
            continue;
        }
        EXPECT_TRUE(std::none_of(verdicts.begin(), verdicts.end(),
                                 [](const std::string& v) { return v.starts_with("transaction: "); }))
            << "row " << i << " broke a rule of the whole transaction";
        EXPECT_TRUE(std::any_of(verdicts.begin(), verdicts.end(), [](const auto& v) { return v != "ok"; }))
            << "row " << i;
    }
}

}  // namespace
