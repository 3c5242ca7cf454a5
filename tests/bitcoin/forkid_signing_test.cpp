// Whole FORKID transactions signed here with fixed keys (deterministic
// nonces), verified input by input: each verifies, a change its hash type
// covers makes it fail, and a change it leaves out does not.

#include "bitcoin/input_verifier.h"
#include "test_keys.h"

#include <tessel/ripemd160.h>
#include <tessel/sha256.h>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>

namespace {

using bytes = std::vector<unsigned char>;

// Hands out one of three fixed keys. The array is built once on the first call and lives until the
// program ends, so the returned reference stays valid. The index goes straight into the array, so
// n must be 0, 1 or 2.
const test_key& key(int n)
{
    static const test_key keys[] = {test_key(0x11), test_key(0x22), test_key(0x33)};
    return keys[n];
}

// SHA-256 first, then RIPEMD-160 over the 32-byte result, the order OP_HASH160 uses. The locking
// scripts below match only if both sides hash the same way.
bytes hash160(const bytes& data)
{
    unsigned char first[sha256::output_size];
    sha256().write(data.data(), data.size()).finalize(first);
    bytes hash(ripemd160::output_size);
    ripemd160().write(first, sizeof first).finalize(hash.data());
    return hash;
}

enum class output_kind { p2pkh, p2pk, multisig, p2sh_multisig };

// Pushes the public keys in the order 0, 1, 2. OP_CHECKMULTISIG walks signatures and keys in one
// direction, so sign_input has to push its signatures in this same order.
CScript two_of_three()
{
    CScript script;
    script.append_opcode(OP_2);
    for (int i = 0; i < 3; ++i)
        script.append_push(key(i).pubkey());
    script.append_opcode(OP_3).append_opcode(OP_CHECKMULTISIG);
    return script;
}

// Builds the script that the spent output carries. The P2SH case commits only to the hash of the
// two_of_three script, so the spender has to supply that script itself.
CScript locking_script(output_kind kind)
{
    CScript script;
    switch (kind) {
    case output_kind::p2pkh:
        script.append_opcode(OP_DUP).append_opcode(OP_HASH160).append_push(hash160(key(0).pubkey()));
        return script.append_opcode(OP_EQUALVERIFY).append_opcode(OP_CHECKSIG);
    case output_kind::p2pk:
        return script.append_push(key(0).pubkey()).append_opcode(OP_CHECKSIG);
    case output_kind::multisig:
        return two_of_three();
    // Stands for p2sh_multisig, the one kind without a label of its own; a kind added to the enum
    // would land here too unless it gets a case.
    default: {
        const CScript redeem = two_of_three();
        script.append_opcode(OP_HASH160).append_push(hash160(bytes(redeem.begin(), redeem.end())));
        return script.append_opcode(OP_EQUAL);
    }
    }
}

// Signs input `index` of `tx`, which spends `spent`, and sets its unlocking script.
void sign_input(CMutableTransaction& tx, std::size_t index, output_kind kind, const TransactionOutput& spent,
                unsigned char hash_type)
{
    const CScript redeem = two_of_three();
    // A P2SH signature commits to the redeem script rather than to the hash-and-compare script in
    // the output. For the other kinds the output's own script is signed.
    const CScript& script_code = kind == output_kind::p2sh_multisig ? redeem : spent.locking_script;
    // Hashing before the unlocking script is filled in does no harm, because the FORKID digest
    // leaves unlocking scripts out. For the same reason the finished input still verifies.
    const hashed_transaction hashed(tx);
    const Hash256 digest = signature_digest(
        signature_preimage(hashed, {index, spent.value}, script_code, hash_type, verify_default_flags));
    CScript& unlocking = tx.inputs[index].unlocking_script;
    unlocking.clear();
    if (kind == output_kind::p2pkh || kind == output_kind::p2pk) {
        unlocking.append_push(key(0).sign(digest, hash_type));
        if (kind == output_kind::p2pkh)
            unlocking.append_push(key(0).pubkey());
        return;
    }
    // OP_0 is the extra item OP_CHECKMULTISIG takes off the stack. Keys 0 and 2 sign, in key
    // order, so verification has to step over key 1 to match the second signature.
    unlocking.append_opcode(OP_0).append_push(key(0).sign(digest, hash_type)).append_push(key(2).sign(digest, hash_type));
    // The redeem script goes last so that it lies on top of the stack, where OP_HASH160 in the
    // locking script finds it.
    if (kind == output_kind::p2sh_multisig)
        unlocking.append_push(bytes(redeem.begin(), redeem.end()));
}

// Gives each input and output its own content: txids filled with 0xa0, 0xa1 and 0xa2, and values
// of 10,000, 20,000 and 30,000. Input 1, the one signed, thus has neighbours on both sides and an
// output at its own index.
CMutableTransaction three_by_three()
{
    CMutableTransaction tx;
    for (unsigned char i = 0; i < 3; ++i) {
        TransactionInput input;
        input.previous_output.txid.bytes.fill(static_cast<unsigned char>(0xa0 + i));
        input.previous_output.index = i;
        // Has to differ from 0, the value that "another sequence" writes, or that change would
        // alter nothing.
        input.sequence = 0xfffffffe;
        tx.inputs.push_back(input);
        tx.outputs.push_back({10'000 * (i + 1), CScript().append_opcode(OP_1)});
    }
    tx.lock_time = 700'000;
    return tx;
}

// Checks input 1 only, the input the tests sign. The hashes are computed anew from the transaction
// passed in, so a change made after signing reaches the digest.
bool verifies(const CMutableTransaction& tx, const TransactionOutput& spent)
{
    const hashed_transaction hashed(tx);
    return verify_input(hashed, 1, spent, verify_default_flags).ok;
}

// One edit to a signed spend. It receives both the transaction and the spent output, since the
// amount being spent is signed but is not stored in the transaction.
struct change {
    const char* name;
    std::function<void(CMutableTransaction&, TransactionOutput&)> apply;
};

// The position here is the column in the covered arrays below, so adding or reordering an entry
// means editing each row there. "Its own" means index 1, matching the signed input.
const change changes[] = {
    {"another output", [](CMutableTransaction& tx, TransactionOutput&) { tx.outputs[0].value += 1; }},
    {"its own output", [](CMutableTransaction& tx, TransactionOutput&) { tx.outputs[1].value += 1; }},
    {"another input", [](CMutableTransaction& tx, TransactionOutput&) { tx.inputs[0].previous_output.index += 1; }},
    {"another sequence", [](CMutableTransaction& tx, TransactionOutput&) { tx.inputs[2].sequence = 0; }},
    {"its own outpoint", [](CMutableTransaction& tx, TransactionOutput&) { tx.inputs[1].previous_output.index = 9; }},
    {"the lock time", [](CMutableTransaction& tx, TransactionOutput&) { tx.lock_time += 1; }},
    {"the spent amount", [](CMutableTransaction&, TransactionOutput& spent) { spent.value += 1; }},
};

// Per hash type, whether each change above breaks the signature.
const struct {
    // Read 0x43 as an example: SINGLE signs output 1 but not output 0, and it keeps the other
    // inputs' outpoints while dropping their sequences. That gives false, true, true, false, and
    // then true for its own outpoint, the lock time and the amount.
    unsigned char hash_type;
    // Sized from changes, but a row with too few values still compiles and has false in the
    // remaining places.
    std::array<bool, std::size(changes)> covered;
} hash_types[] = {
    {0x41, {true, true, true, true, true, true, true}},      // ALL|FORKID
    {0x42, {false, false, true, false, true, true, true}},   // NONE|FORKID
    {0x43, {false, true, true, false, true, true, true}},    // SINGLE|FORKID
    {0xc1, {true, true, false, false, true, true, true}},    // ALL|FORKID|ANYONECANPAY
    {0xc2, {false, false, false, false, true, true, true}},  // NONE|FORKID|ANYONECANPAY
    {0xc3, {false, true, false, false, true, true, true}},   // SINGLE|FORKID|ANYONECANPAY
};

}  // namespace

TEST(forkid_signing, each_hash_type_covers_what_it_says_for_every_kind_of_output)
{
    for (const output_kind kind :
         {output_kind::p2pkh, output_kind::p2pk, output_kind::multisig, output_kind::p2sh_multisig}) {
        const TransactionOutput spent{50'000, locking_script(kind)};
        for (const auto& type : hash_types) {
            CMutableTransaction signed_tx = three_by_three();
            sign_input(signed_tx, 1, kind, spent, type.hash_type);
            // The braces around the hash type turn the byte into an int, so it prints as a
            // hexadecimal number and not as a character.
            const auto where = ::testing::Message() << "kind " << static_cast<int>(kind) << ", hash type 0x"
                                                    << std::hex << int{type.hash_type};
            // The untouched spend has to verify first. Otherwise a signature that was wrong from
            // the start would satisfy each "covered" expectation below.
            EXPECT_TRUE(verifies(signed_tx, spent)) << where;
            for (std::size_t c = 0; c < std::size(changes); ++c) {
                // Each change starts from fresh copies of the signed transaction and the output,
                // so that edits do not add up.
                CMutableTransaction tx = signed_tx;
                TransactionOutput output = spent;
                changes[c].apply(tx, output);
                // A covered change must make verification fail, hence the negation.
                EXPECT_EQ(verifies(tx, output), !type.covered[c]) << where << ", " << changes[c].name;
            }
        }
    }
}

// The signature is made under the default flags and then checked under flags without FORKID. With
// strict encoding the hash type byte itself is refused, which yields the specific error and the
// prefix naming the script.
TEST(forkid_signing, a_forkid_signature_fails_where_forkid_is_not_enabled)
{
    const TransactionOutput spent{50'000, locking_script(output_kind::p2pk)};
    CMutableTransaction tx = three_by_three();
    sign_input(tx, 1, output_kind::p2pk, spent, 0x41);
    const hashed_transaction hashed(tx);
    const input_verdict verdict = verify_input(hashed, 1, spent, flag_p2sh | flag_strict_encoding);
    EXPECT_EQ(verdict.error, err_forkid_not_allowed);
    EXPECT_EQ(verdict.message, "locking script: Illegal use of SIGHASH_FORKID");
    // Without the encoding check, the original algorithm hashes something else.
    EXPECT_FALSE(verify_input(hashed, 1, spent, flag_p2sh).ok);
}
