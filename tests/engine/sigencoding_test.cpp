/*
 * Checks the encoding rules for signatures and public keys, which look at the bytes and the flags
 * without verifying anything against a message. Each table row gives the input, the flags and the
 * expected error, with err_ok meaning accepted. The signature rows are mostly built by der_with_s,
 * which varies S and the hash type and leaves the rest well formed, so that a row breaks one rule
 * at a time.
 */
#include "test_util.h"

#include <tessel/hex.h>
#include <tessel/script_flags.h>
#include <tessel/sigencoding.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t D = engine_default_flags;
// Any one of these flags on its own is enough to make the DER check apply.
constexpr std::uint32_t der_flags[] = {flag_der_signatures, flag_low_s, flag_strict_encoding};

// A DER signature with R = 1 and the given S (hex of a DER integer body) and
// hash type.
std::string der_with_s(const std::string& s, const std::string& hash_type)
{
    const auto byte_hex = [](std::size_t n) {
        const auto byte = static_cast<unsigned char>(n);
        return encode_hex(&byte, 1);
    };
    const std::size_t s_len = s.size() / 2;
    // The total counts R in three bytes (02 01 01) and the two-byte header of S, hence 5 + s_len;
    // the hash type lies outside it. S of 01 with type 41 gives 30 06 02 01 01 02 01 01 41.
    return "30" + byte_hex(5 + s_len) + "020101" + "02" + byte_hex(s_len) + s + hash_type;
}

const std::string half_order = "7fffffffffffffffffffffffffffffff5d576e7357a4501ddfe92f46681b20a0";
const std::string half_order_plus_one = "7fffffffffffffffffffffffffffffff5d576e7357a4501ddfe92f46681b20a1";
// The leading 00 is needed because DER integers are signed: without it the top bit of ff would
// make S negative and the row would fail as bad DER instead of high S.
const std::string order_minus_one = "00fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364140";
const std::string order = "00fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141";

struct sig_case {
    const char* name;
    std::string signature;
    std::uint32_t flags;
    ScriptError_t error;  // err_ok: accepted
};

}  // namespace

TEST(CheckSignatureEncoding, Cases)
{
    // Hash types combine a base of 1 to 3 with 40 for forkid and 80 for anyonecanpay: 41 is 40 +
    // 01 and c3 is 80 + 40 + 03. So 40 has base zero and 44 has base four, and both are undefined.
    // DER signatures with their hash type take 9 to 73 bytes, which puts the 8-byte and 74-byte
    // rows just outside.
    const sig_case cases[] = {
        {"empty under defaults", "", D, err_ok},
        {"empty under everything", "", 0xffffffff, err_ok},
        {"all forkid", der_with_s("01", "41"), D, err_ok},
        {"single anyonecanpay forkid", der_with_s("01", "c3"), D, err_ok},
        {"forkid missing", der_with_s("01", "01"), D, err_forkid_required},
        {"undefined hash type", der_with_s("01", "44"), D, err_bad_hashtype},
        {"hash type zero", der_with_s("01", "40"), D, err_bad_hashtype},
        {"forkid without the forkid flag", der_with_s("01", "41"), flag_strict_encoding, err_forkid_not_allowed},
        {"plain all without forkid", der_with_s("01", "01"), flag_strict_encoding, err_ok},
        {"anything goes with no flags", "00", 0, err_ok},
        {"high S", der_with_s(order_minus_one, "41"), D, err_high_s},
        {"high S allowed without low_s", der_with_s(order_minus_one, "41"), flag_der_signatures, err_ok},
        {"S at half the order", der_with_s(half_order, "41"), D, err_ok},
        {"S just above half the order", der_with_s(half_order_plus_one, "41"), D, err_high_s},
        {"S equal to the order counts as zero", der_with_s(order, "41"), D, err_ok},
        {"8 bytes", "3005020101020101", flag_der_signatures, err_bad_der},
        {"74 bytes", "3047" + std::string(144, '1'), flag_der_signatures, err_bad_der},
        {"not a sequence", "310602010102010141", D, err_bad_der},
        {"wrong total length", "300702010102010141", D, err_bad_der},
        {"negative R", "300602018102010141", D, err_bad_der},
        {"padded R", "30070202000102010141", D, err_bad_der},
        {"padding a high R is fine", "3007020200ff02010141", D, err_ok},
        {"empty S", "3005020101020041", D, err_bad_der},
        {"R marker wrong", "300603010102010141", D, err_bad_der},
    };
    for (const auto& c : cases) {
        // Starting from err_ok exposes a refusal that returns false without setting the error.
        ScriptError_t error = err_ok;
        EXPECT_EQ(CheckSignatureEncoding(from_hex(c.signature), c.flags, &error), c.error == err_ok) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(CheckSignatureEncoding, EveryDerFlagDemandsDer)
{
    for (std::uint32_t flags : der_flags) {
        ScriptError_t error = err_ok;
        EXPECT_FALSE(CheckSignatureEncoding(from_hex("3005020101020101"), flags, &error));
        EXPECT_EQ(error, err_bad_der);
        // The error pointer is optional: with null the result is still false.
        EXPECT_FALSE(CheckSignatureEncoding(from_hex("3005020101020101"), flags, nullptr));
    }
}

TEST(CheckPubkeyEncoding, Cases)
{
    // A compressed key is 33 bytes starting 02 or 03, an uncompressed one 65 bytes starting 04.
    // The table crosses these, such as 04 with the short length, and shows that an empty key is
    // refused only when a flag asks for the check.
    const std::string compressed = "02" + std::string(64, 'a');
    const std::string uncompressed = "04" + std::string(128, 'b');
    const struct {
        std::string key;
        std::uint32_t flags;
        ScriptError_t error;
    } cases[] = {
        {compressed, D, err_ok},
        {"03" + std::string(64, 'a'), D, err_ok},
        {uncompressed, D, err_ok},
        {"04" + std::string(64, 'a'), flag_strict_encoding, err_bad_pubkey_type},
        {"05" + std::string(64, 'a'), flag_strict_encoding, err_bad_pubkey_type},
        {"02" + std::string(62, 'a'), flag_strict_encoding, err_bad_pubkey_type},
        {"", flag_strict_encoding, err_bad_pubkey_type},
        {"", 0, err_ok},
        {uncompressed, flag_compressed_pubkeys, err_uncompressed_pubkey},
        {compressed, flag_compressed_pubkeys, err_ok},
    };
    for (const auto& c : cases) {
        ScriptError_t error = err_ok;
        EXPECT_EQ(check_pubkey_encoding(from_hex(c.key), c.flags, &error), c.error == err_ok) << c.key;
        EXPECT_EQ(error, c.error) << c.key;
    }
}
