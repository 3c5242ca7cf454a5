/*
 * Checks reading, writing and signing with private keys. The signing test feeds messages from a
 * JSON vector file through SHA-256 and compares the resulting signatures as hex. The other tests
 * parse keys given as WIF or as 64 hex digits, look at the public key and the flags they carry,
 * and make sure that bad input yields an exact error that does not contain the input. Parsing
 * returns an empty result on failure and puts the reason in the error string.
 */
#include "bitcoin/base58.h"
#include "bitcoin/private_key.h"
#include "test_util.h"

#include <tessel/sha256.h>

#include <univalue.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Signing takes a finished digest, so the message is hashed here once, with single SHA-256, as the
// vectors expect.
Hash256 sha256_of(const std::string& message)
{
    Hash256 digest;
    sha256().write(reinterpret_cast<const unsigned char*>(message.data()), message.size()).finalize(digest.bytes.data());
    return digest;
}

// Left-pads with zeros to the 64 digits a hex key needs, so "1" becomes 63 zeros and a 1. The
// subtraction is unsigned, so the input must have at most 64 digits.
std::string padded(const std::string& hex)
{
    return std::string(64 - hex.size(), '0') + hex;
}

}  // namespace

// Every row of the published deterministic vectors signs byte for byte.
TEST(private_key, signs_every_rfc6979_vector_byte_for_byte)
{
    std::ifstream file(std::string(VECTORS_DIR) + "/ecdsa_rfc6979.json");
    std::stringstream text;
    text << file.rdbuf();
    UniValue vectors;
    // A missing file leaves the text empty and stops the test here, before rows are looked up.
    ASSERT_TRUE(vectors.read(text.str()));
    const UniValue& rows = vectors["rows"];
    // Fixing the count keeps a shortened or empty vector list from passing without checking
    // anything.
    ASSERT_EQ(rows.size(), 7u);
    for (const UniValue& row : rows.getValues()) {
        std::string error;
        const auto key = private_key::parse(padded(row["key"].get_str()), error);
        ASSERT_TRUE(key) << row["key"].get_str() << ": " << error;
        EXPECT_EQ(to_hex(key->sign(sha256_of(row["message"].get_str()))), row["signature"].get_str())
            << row["message"].get_str();
    }
}

// The key of 1: its public key is the generator point, in either form.
TEST(private_key, reads_wif_and_hex_and_writes_wif_back)
{
    const std::string generator_x = "79be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798";
    // The four texts encode the same key in each combination of compressed or not and main or test
    // network, so only the flags and the length of the public key may differ.
    const struct {
        const char* text;
        bool compressed;
        bool testnet;
    } cases[] = {
        {"KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoWn", true, false},
        {"5HpHagT65TZzG1PH3CSu63k8DbpvD8s5ip4nEB3kEsreAnchuDf", false, false},
        {"cMahea7zqjxrtgAbB7LSGbcQUr1uX1ojuat9jZodMN87JcbXMTcA", true, true},
        {"91avARGdfge8E4tZfYLoxeJ5sGBdNJQH4kvjJoQFacbgwmaKkrx", false, true},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto key = private_key::parse(c.text, error);
        ASSERT_TRUE(key) << c.text << ": " << error;
        EXPECT_EQ(key->compressed(), c.compressed) << c.text;
        const std::string pubkey = to_hex(key->public_key());
        // Skips the two hex digits of the prefix byte. The x coordinate that follows is the same
        // in both forms; a compressed key has 33 bytes or 66 digits, an uncompressed one 65 bytes
        // or 130 digits.
        EXPECT_EQ(pubkey.substr(2, 64), generator_x) << c.text;
        EXPECT_EQ(pubkey.size(), c.compressed ? 66u : 130u) << c.text;
        EXPECT_EQ(key->testnet(), c.testnet) << c.text;
        EXPECT_EQ(key->wif(), c.text);
    }
    std::string error;
    // Plain hex says nothing about form or network. The parser takes it as a compressed main
    // network key, so its WIF equals the first row's.
    const auto hex = private_key::parse(padded("1"), error);
    ASSERT_TRUE(hex);
    EXPECT_TRUE(hex->compressed());
    EXPECT_EQ(hex->wif(), cases[0].text);

    // Asks for an uncompressed test network key. The key is random, so only its leading WIF
    // character and a round trip through parse can be checked.
    const private_key made = private_key::generate(false, true);
    EXPECT_FALSE(made.compressed());
    EXPECT_TRUE(made.wif().starts_with('9'));
    EXPECT_EQ(private_key::parse(made.wif(), error)->public_key(), made.public_key());
}

TEST(private_key, refuses_what_is_no_key_without_repeating_it)
{
    // Valid keys run from 1 to one below this number, so the order itself is the smallest value
    // that is too large.
    const std::string order = "fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141";
    // Three payloads that pass the Base58 checksum but break one later rule each: a length of 4
    // bytes, a wrong first byte at a valid length of 33, and a final byte of 0x02 in a 34-byte
    // key.
    std::vector<unsigned char> too_short = {0x80, 1, 2, 3};
    std::vector<unsigned char> wrong_prefix(33, 0x01);
    wrong_prefix[0] = 0x00;
    std::vector<unsigned char> bad_marker(34, 0x01);
    bad_marker[0] = 0x80;
    bad_marker[33] = 0x02;
    // The first two texts differ from a good key in the last character only: one breaks the
    // checksum, the other uses 0, which is not in the Base58 alphabet. Dropping two digits from
    // the order leaves 62, which is not read as hex.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoWm",
         "not a key: neither 64 hex digits nor WIF (the text is not Base58Check, or its checksum does not match)"},
        {"KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoW0",
         "not a key: neither 64 hex digits nor WIF (the text is not Base58Check, or its checksum does not match)"},
        {encode_base58check(too_short), "not a WIF key: it holds 4 bytes, not 33 or 34"},
        {encode_base58check(wrong_prefix),
         "not a WIF key: its prefix is not that of a private key (0x80, or 0xef on the test networks)"},
        {encode_base58check(bad_marker), "not a WIF key: a compressed key ends with 0x01"},
        {std::string(64, '0'), "the key is zero or not below the order of the curve, so it is no private key"},
        {order, "the key is zero or not below the order of the curve, so it is no private key"},
        {order.substr(2), "not a key: neither 64 hex digits nor WIF (the text is not Base58Check, or its checksum "
                          "does not match)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(private_key::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // Error text may end up on screen or in logs, so it must not contain the key that was
        // typed.
        EXPECT_EQ(error.find(c.text), std::string::npos) << "the message repeats the key";
    }
}
