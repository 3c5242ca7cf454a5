// The public test vectors in tests/data/vectors: signature hashes, and whole
// transactions that verify or fail with the outputs they spend.

#include "bitcoin/input_verifier.h"
#include "bitcoin/script_text.h"
#include "bitcoin/transaction_wire.h"
#include "test_util.h"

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
// optional amount]), the transaction, the flags. Returns the verdict of every
// input, "ok" or the failure's message.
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

// Rows of tx_invalid.json left out: they break a rule about the whole
// transaction, which input verification does not judge (their scripts
// succeed), or use a wire form that transactions here do not have.
const std::map<std::size_t, std::string> transaction_level_rows = {
    {6, "an output of negative value"},
    {9, "the same output spent by two inputs"},
    {10, "a coinbase whose script is shorter than 2 bytes"},
    {11, "a coinbase whose script is longer than 100 bytes"},
    {12, "a null outpoint in a transaction that is no coinbase (first input)"},
    {13, "a null outpoint in a transaction that is no coinbase (second input)"},
    {64, "the wire form with a witness section"},
    {66, "the wire form with a witness section"},
};

TEST(transaction_vectors, every_invalid_transaction_fails_a_script_rule)
{
    const UniValue rows = read_vectors("tx_invalid.json");
    ASSERT_EQ(rows.size(), 67u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (transaction_level_rows.contains(i))
            continue;
        const std::vector<std::string> verdicts = verify_row(rows[i]);
        EXPECT_TRUE(std::any_of(verdicts.begin(), verdicts.end(), [](const auto& v) { return v != "ok"; }))
            << "row " << i;
    }
}

}  // namespace
