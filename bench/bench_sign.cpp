// Signing every input of a 1,000-input transaction as `tessel sign` and the
// signing dialog sign one: the digest, the deterministic signature and
// putting it in place; against the bare libsecp256k1 signing calls for the
// same digests.
#include "bitcoin/input_signing.h"
#include "workbench/script_placeholders.h"
#include "workbench/signature_insertion.h"

#include <benchmark/benchmark.h>
#include <secp256k1.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t input_count = 1000;

struct unsigned_transaction {
    CMutableTransaction tx;
    std::vector<private_key> keys;  // by input
    // Known once a key is read, as the dialog and the tool know them.
    std::vector<std::vector<unsigned char>> pubkeys;
    std::vector<TransactionOutput> spent;  // by input: pay to the key's hash
};

// Returns 64 hex digits: sixty '1's, then the low 16 bits of i as four digits, most significant
// first. For i = 999, which is 0x03e7, the text ends in "03e7". The keys therefore differ for i up
// to 65,535, well above input_count.
std::string key_text(std::size_t i)
{
    std::string hex(64, '1');
    for (std::size_t k = 0; k < 4; ++k)
        hex[60 + k] = "0123456789abcdef"[(i >> (4 * (3 - k))) & 15];
    return hex;
}

// Fills tx.inputs, keys, pubkeys and spent in one pass, so index i means the same input in all
// four. The benchmarks below rely on that when they pair them up.
unsigned_transaction build()
{
    unsigned_transaction u;
    for (std::size_t i = 0; i < input_count; ++i) {
        std::string error;
        u.keys.push_back(*private_key::parse(key_text(i), error));
        u.pubkeys.push_back(u.keys.back().public_key());
        TransactionInput input;
        // The cast keeps the low byte of i, so inputs 0 and 256 get the same txid. The output
        // index, which is i itself, is what keeps every outpoint distinct.
        input.previous_output.txid.bytes.fill(static_cast<unsigned char>(i));
        input.previous_output.index = static_cast<std::uint32_t>(i);
        // Signature first, then key: the locking script duplicates and hashes the key on top of
        // the stack, and leaves the signature below it for OP_CHECKSIG.
        input.unlocking_script.append_push(signature_placeholder()).append_push(key_placeholder(0));
        u.tx.inputs.push_back(input);
        CScript locking;
        locking.append_opcode(OP_DUP).append_opcode(OP_HASH160).append_push(hash160(u.pubkeys.back()));
        u.spent.push_back({1000, locking.append_opcode(OP_EQUALVERIFY).append_opcode(OP_CHECKSIG)});
    }
    u.tx.outputs.push_back({500'000, CScript().append_opcode(OP_1)});
    return u;
}

void BM_sign_every_input(benchmark::State& state)
{
    const unsigned_transaction u = build();
    for (auto _ : state) {
        // Signing overwrites the placeholders, so each iteration starts from a fresh copy that
        // still has them. The copy is part of the measured time.
        CMutableTransaction tx = u.tx;
        // One set of shared hashes serves all inputs although the loop goes on changing tx: it
        // replaces only unlocking scripts, which are no part of what is signed.
        const hashed_transaction hashed(tx);
        for (std::size_t i = 0; i < input_count; ++i) {
            const signing_outcome signed_ = sign_input(hashed, {i, u.spent[i]}, u.keys[i]);
            if (!signed_.signature)
                throw std::logic_error(signed_.problem);
            tx.inputs[i].unlocking_script = insert_signature(tx.inputs[i].unlocking_script, *signed_.signature,
                                                             u.pubkeys[i], u.spent[i].locking_script)
                                                .unlocking;
        }
        benchmark::DoNotOptimize(tx);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input_count));
}
BENCHMARK(BM_sign_every_input)->Unit(benchmark::kMillisecond);

// What signing must at least cost: a blinded context's signing call and
// the DER encoding of each signature, for digests computed beforehand.
void BM_secp256k1_sign_calls(benchmark::State& state)
{
    const unsigned_transaction u = build();
    const hashed_transaction hashed(u.tx);
    std::vector<Hash256> digests;
    std::vector<std::array<unsigned char, 32>> secrets;
    for (std::size_t i = 0; i < input_count; ++i) {
        // Digests and raw key bytes are prepared before the timed loop, which leaves only
        // libsecp256k1 calls inside it.
        digests.push_back(signature_digest(signature_preimage(hashed, {i, u.spent[i].value}, u.spent[i].locking_script,
                                                              SIGHASH_ALL | SIGHASH_FORKID, verify_default_flags)));
        std::array<unsigned char, 32> secret{};
        const std::string hex = key_text(i);
        // Two hex digits make one byte. For input 999, k = 30 reads "03" as 3 and k = 31 reads
        // "e7" as 231.
        for (std::size_t k = 0; k < 32; ++k)
            secret[k] = static_cast<unsigned char>(std::stoi(hex.substr(2 * k, 2), nullptr, 16));
        secrets.push_back(secret);
    }
    secp256k1_context* context = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
    // A fixed seed makes each run blind the context the same way. It has to be passed, since a
    // null seed would reset the blinding instead.
    unsigned char seed[32] = {7};
    if (!secp256k1_context_randomize(context, seed))
        throw std::logic_error("no blinding");
    for (auto _ : state) {
        for (std::size_t i = 0; i < input_count; ++i) {
            secp256k1_ecdsa_signature signature;
            unsigned char der[72];
            // Holds the buffer's capacity going in and the encoded length coming out, so it is set
            // anew for each signature. 72 bytes fit the longest DER form: 2 of header and two
            // integers of up to 35 each.
            std::size_t size = sizeof der;
            // The null nonce function selects the library's default, which derives the nonce
            // deterministically from key and digest.
            if (!secp256k1_ecdsa_sign(context, &signature, digests[i].bytes.data(), secrets[i].data(), nullptr,
                                      nullptr) ||
                !secp256k1_ecdsa_signature_serialize_der(context, der, &size, &signature))
                throw std::logic_error("signing failed");
            benchmark::DoNotOptimize(der);
        }
    }
    secp256k1_context_destroy(context);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input_count));
}
BENCHMARK(BM_secp256k1_sign_calls)->Unit(benchmark::kMillisecond);

}  // namespace
