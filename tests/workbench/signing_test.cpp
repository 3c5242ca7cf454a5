// Whole transactions signed here with fixed keys: for each kind of output
// the templates make and each of the twelve hash types, a transaction built
// with placeholders, signed and filled in verifies; a change its hash type
// covers makes it fail, one it leaves out does not.

#include "bitcoin/input_signing.h"
#include "bitcoin/input_verifier.h"
#include "test_util.h"
#include "workbench/script_placeholders.h"
#include "workbench/script_templates.h"
#include "workbench/signature_insertion.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using bytes = std::vector<unsigned char>;

// Gives test key n, where n must be 0, 1 or 2 since the index is not checked. The three keys are
// parsed from 64 repeated hex digits on the first call and kept until the program ends, so the
// returned reference stays good and signatures come from the same keys in each test.
const private_key& key(int n)
{
    static const std::array<private_key, 3> keys = [] {
        std::string error;
        return std::array<private_key, 3>{*private_key::parse(std::string(64, '1'), error),
                                          *private_key::parse(std::string(64, '2'), error),
                                          *private_key::parse(std::string(64, '3'), error)};
    }();
    return keys[static_cast<std::size_t>(n)];
}

// The output spent, and the unlocking script with the placeholders the
// template writes for it: one key, or two of three.
std::pair<CScript, CScript> shapes(lock_kind kind)
{
    // One key is enough for p2pk and p2pkh; the two multisig kinds replace it with three keys of
    // which two must sign.
    template_keys keys{{key(0).public_key()}};
    if (kind == lock_kind::multisig || kind == lock_kind::p2sh_multisig)
        keys = {{key(0).public_key(), key(1).public_key(), key(2).public_key()}, 2};
    return {locking_template(kind, keys), unlocking_template(kind, keys)};
}

// The transaction the tests sign. With three inputs and three outputs, input 1 has a neighbour on
// both sides and an output at its own index, so a change can hit its own parts or those of others.
// The ids differ in their bytes (a0, a1, a2) and the outputs pay 10000, 20000 and 30000 satoshis.
CMutableTransaction three_by_three()
{
    CMutableTransaction tx;
    for (unsigned char i = 0; i < 3; ++i) {
        TransactionInput input;
        input.previous_output.txid.bytes.fill(static_cast<unsigned char>(0xa0 + i));
        input.previous_output.index = i;
        // One below the final value 0xffffffff, so the lock time set below is in force.
        input.sequence = 0xfffffffe;
        tx.inputs.push_back(input);
        tx.outputs.push_back({10'000 * (i + 1), CScript().append_opcode(OP_1)});
    }
    tx.lock_time = 700'000;
    return tx;
}

// A single edit made after signing. It gets the spent output beside the transaction because the
// amount being spent is not stored in the transaction itself.
struct change {
    const char* name;
    std::function<void(CMutableTransaction&, TransactionOutput&)> apply;
};

// The order is tied to the rows of hash_types, whose flags are matched by position. The indices
// assume that input 1 is the signed one: output 1 is its own, while output 0, input 0 and input 2
// belong to others.
const change changes[] = {
    {"another output", [](CMutableTransaction& tx, TransactionOutput&) { tx.outputs[0].value -= 1; }},
    {"its own output", [](CMutableTransaction& tx, TransactionOutput&) { tx.outputs[1].value -= 1; }},
    {"another input", [](CMutableTransaction& tx, TransactionOutput&) { tx.inputs[0].previous_output.index += 1; }},
    {"another sequence", [](CMutableTransaction& tx, TransactionOutput&) { tx.inputs[2].sequence = 0; }},
    {"the lock time", [](CMutableTransaction& tx, TransactionOutput&) { tx.lock_time += 1; }},
    {"the spent amount", [](CMutableTransaction&, TransactionOutput& spent) { spent.value += 1; }},
};

// Per hash type, whether each change above breaks the signature; the
// original algorithm does not commit to the spent amount.
const struct {
    // The low bits select the outputs signed: 1 is ALL, 2 is NONE and 3 is SINGLE. 0x40 adds
    // FORKID and 0x80 adds ANYONECANPAY, so 0xc3 is SINGLE with both.
    unsigned char hash_type;
    // Entry c answers for changes[c]. For 0x42, NONE with FORKID, the outputs and the other
    // inputs' sequences are left out, while the other outpoints, the lock time and the spent
    // amount are covered. A change added above needs a value in each row here, or it silently
    // counts as not covered.
    std::array<bool, std::size(changes)> covered;
} hash_types[] = {
    {0x41, {true, true, true, true, true, true}},   {0x42, {false, false, true, false, true, true}},
    {0x43, {false, true, true, false, true, true}}, {0xc1, {true, true, false, false, true, true}},
    {0xc2, {false, false, false, false, true, true}}, {0xc3, {false, true, false, false, true, true}},
    {0x01, {true, true, true, true, true, false}},  {0x02, {false, false, true, false, true, false}},
    {0x03, {false, true, true, false, true, false}}, {0x81, {true, true, false, false, true, false}},
    {0x82, {false, false, false, false, true, false}}, {0x83, {false, true, false, false, true, false}},
};

// Signing and verifying must run under the same flags. Types without the FORKID bit get the
// default flags with FORKID support switched off, so that the original algorithm applies to them.
std::uint32_t flags_for(unsigned char hash_type)
{
    return (hash_type & SIGHASH_FORKID) != 0 ? verify_default_flags
                                              : verify_default_flags & ~std::uint32_t{flag_enable_forkid};
}

}  // namespace

// For 4 kinds and 12 hash types, input 1 is signed, its placeholders are filled and the result is
// verified once unchanged and once after each of the 6 changes.
TEST(signing, every_kind_and_hash_type_signs_what_it_covers)
{
    for (const lock_kind kind :
         {lock_kind::p2pk, lock_kind::p2pkh, lock_kind::multisig, lock_kind::p2sh_multisig}) {
        const auto [locking, unlocking] = shapes(kind);
        const TransactionOutput spent{50'000, locking};
        for (const auto& type : hash_types) {
            CMutableTransaction tx = three_by_three();
            tx.inputs[1].unlocking_script = unlocking;
            // The request names input 1 and ends with the confirmation flag, which can stay false:
            // input 1 has an output 1, so SINGLE needs no confirmation here.
            const signing_request request{1, spent, type.hash_type, flags_for(type.hash_type), false};
            // An m-of-n input is signed once per key, in the keys' order.
            const bool multisig = kind == lock_kind::multisig || kind == lock_kind::p2sh_multisig;
            // Keys 0 and 2 sign, leaving out the middle one, so the check has to step over a key
            // without a signature. Signatures must stand in the order of the keys.
            for (const int signer : multisig ? std::vector<int>{0, 2} : std::vector<int>{0}) {
                // The second signer signs a transaction that already holds the first signature.
                // That works because unlocking scripts are not part of what is signed.
                const signing_outcome signed_ = sign_input(tx, request, key(signer));
                // Stops the test here on a refusal, since the signature is dereferenced next.
                ASSERT_TRUE(signed_.signature) << signed_.problem;
                const insertion put = insert_signature(tx.inputs[1].unlocking_script, *signed_.signature,
                                                       key(signer).public_key(), locking);
                EXPECT_FALSE(put.appended);
                // Must be stored before the next signer's turn: the second insertion has to start
                // from the script that holds the first signature, or that one would be lost.
                tx.inputs[1].unlocking_script = put.unlocking;
            }
            const auto where = ::testing::Message() << "kind " << static_cast<int>(kind) << ", hash type 0x"
                                                    << std::hex << int{type.hash_type};
            const auto verifies = [&](const CMutableTransaction& t, const TransactionOutput& s) {
                const hashed_transaction hashed(t);
                return verify_input(hashed, 1, s, flags_for(type.hash_type)).ok;
            };
            // The unchanged transaction has to verify first, otherwise the failures expected below
            // would prove nothing.
            EXPECT_TRUE(verifies(tx, spent)) << where;
            for (std::size_t c = 0; c < std::size(changes); ++c) {
                // Fresh copies keep the changes apart, so each one is judged alone.
                CMutableTransaction changed = tx;
                TransactionOutput output = spent;
                changes[c].apply(changed, output);
                // For 0x02 and "another output" covered is false, so the changed transaction must
                // still verify; for 0x01 it is true and verification must fail.
                EXPECT_EQ(verifies(changed, output), !type.covered[c]) << where << ", " << changes[c].name;
            }
        }
    }
}

TEST(signing, insertion_fills_placeholders_or_says_it_appended)
{
    const auto [locking, unlocking] = shapes(lock_kind::p2pkh);
    // Filler bytes stand for the signature, as insertion is judged here by the script it builds
    // and not by verification. The key is key 1 although the output is locked to key 0, and it is
    // still expected to be inserted.
    const bytes signature(71, 0x30), pubkey = key(1).public_key();
    // An empty script spending a pay-to-key-hash output gets both pushes.
    const insertion empty = insert_signature(CScript(), signature, pubkey, locking);
    EXPECT_TRUE(empty.appended);
    EXPECT_TRUE(empty.key_inserted);
    EXPECT_EQ(empty.unlocking, CScript().append_push(signature).append_push(pubkey));
    // A script of other pushes keeps them and gets the signature last.
    const insertion other = insert_signature(CScript().append_opcode(OP_1), signature, pubkey, CScript());
    EXPECT_EQ(other.unlocking, CScript().append_opcode(OP_1).append_push(signature));
    EXPECT_TRUE(other.appended);
    // The locking script passed was empty, so nothing calls for a public key and the signature
    // goes in alone.
    EXPECT_FALSE(other.key_inserted);
    // Placeholders are filled in place.
    const insertion filled = insert_signature(unlocking, signature, pubkey, locking);
    EXPECT_EQ(filled.unlocking, CScript().append_push(signature).append_push(pubkey));
    // The script equals the one built from an empty script above; this flag is what tells the two
    // ways apart.
    EXPECT_FALSE(filled.appended);
}

TEST(signing, refuses_what_cannot_be_signed)
{
    const auto [locking, unlocking] = shapes(lock_kind::p2pk);
    CMutableTransaction tx = three_by_three();
    // Holds tx by reference, so the requests after the outputs are cut down see the shorter
    // transaction.
    const auto problem = [&](signing_request request) { return sign_input(tx, request, key(0)); };
    EXPECT_EQ(problem({7, {1, locking}}).problem, "the transaction has no input 7; its inputs are 0 to 2");
    // Without the FORKID and ANYONECANPAY bits, 0x04 leaves 4, which is neither ALL, NONE nor
    // SINGLE.
    EXPECT_EQ(problem({0, {1, locking}, 0x04}).problem, "hash type 0x04 is none of the twelve defined ones");
    EXPECT_EQ(problem({0, {1, CScript().append_opcode(OP_HASH160).append_push(bytes(20)).append_opcode(OP_EQUAL)}})
                  .problem,
              "the output is pay-to-script-hash: the unlocking script must push the redeem script last");

    // Leaves output 0 alone, so input 2 no longer has an output at its own index.
    tx.outputs.resize(1);
    const signing_outcome single = problem({2, {1, locking}, 0x03, flags_for(0x03)});
    EXPECT_EQ(single.problem, "input 2 has no output 2: a SINGLE signature of it by the original algorithm signs the "
                              "value 1, which anyone can use again in any transaction");
    // Sets this refusal apart from the others: the same request goes through once its last member
    // is true, as the final check shows.
    EXPECT_TRUE(single.needs_confirmation);
    EXPECT_FALSE(single.signature);
    EXPECT_TRUE(problem({2, {1, locking}, 0x03, flags_for(0x03), true}).signature) << "once confirmed";
}

// A FORKID signature does not verify where FORKID is not enabled: with the
// encoding check it is refused by name, without it the original algorithm
// hashes something else.
TEST(signing, a_forkid_signature_fails_where_forkid_is_not_enabled)
{
    const auto [locking, unlocking] = shapes(lock_kind::p2pk);
    const TransactionOutput spent{50'000, locking};
    CMutableTransaction tx = three_by_three();
    tx.inputs[1].unlocking_script = unlocking;
    // Signed under the default flags, so the signature itself is good and the failures below come
    // from the flags used to verify.
    const signing_outcome signed_ = sign_input(tx, {1, spent, 0x41, verify_default_flags}, key(0));
    tx.inputs[1].unlocking_script =
        insert_signature(tx.inputs[1].unlocking_script, *signed_.signature, key(0).public_key(), locking).unlocking;
    const hashed_transaction hashed(tx);
    const input_verdict verdict = verify_input(hashed, 1, spent, flag_p2sh | flag_strict_encoding);
    EXPECT_EQ(verdict.error, err_forkid_not_allowed);
    // The prefix names the script that was running: with p2pk the signature check stands in the
    // locking script.
    EXPECT_EQ(verdict.message, "locking script: Illegal use of SIGHASH_FORKID");
    EXPECT_FALSE(verify_input(hashed, 1, spent, flag_p2sh).ok);
}
