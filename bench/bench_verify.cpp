// Verifying every input of a 1,000-input transaction: by the FORKID
// algorithm, whose shared hashes make the work linear, against the bare
// libsecp256k1 calls for the same signatures; and by the original
// algorithm, which hashes the whole transaction once per input.
#include "bitcoin/input_verifier.h"
#include "test_keys.h"

#include <benchmark/benchmark.h>
#include <secp256k1.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t input_count = 1000;

struct signed_transaction {
    CMutableTransaction tx;
    std::vector<TransactionOutput> spent;  // by input
    std::vector<Hash256> digests;          // by input, what each signature signs
    std::uint32_t flags;
};

// Each input spends a pay-to-public-key output of its own key and signs
// with ALL (and FORKID when `forkid`).
signed_transaction build(bool forkid)
{
    signed_transaction s;
    s.flags = forkid ? verify_default_flags : verify_default_flags & ~flag_enable_forkid;
    const unsigned char hash_type = forkid ? 0x41 : 0x01;
    std::vector<test_key> keys;
    for (std::size_t i = 0; i < input_count; ++i) {
        keys.emplace_back(static_cast<unsigned char>(1 + i % 250));
        TransactionInput input;
        input.previous_output.txid.bytes.fill(static_cast<unsigned char>(i));
        input.previous_output.index = static_cast<std::uint32_t>(i);
        s.tx.inputs.push_back(input);
        s.spent.push_back({1000 + static_cast<std::int64_t>(i),
                           CScript().append_push(keys.back().pubkey()).append_opcode(OP_CHECKSIG)});
    }
    for (std::size_t i = 0; i < 2; ++i)
        s.tx.outputs.push_back({500'000, CScript().append_opcode(OP_DUP).append_opcode(OP_DROP)});
    // Unlocking scripts are no part of what is signed, so every digest can
    // be taken before any of them is set.
    const hashed_transaction hashed(s.tx);
    for (std::size_t i = 0; i < input_count; ++i)
        s.digests.push_back(signature_digest(signature_preimage(hashed, {i, s.spent[i].value},
                                                                s.spent[i].locking_script, hash_type, s.flags)));
    for (std::size_t i = 0; i < input_count; ++i)
        s.tx.inputs[i].unlocking_script.append_push(keys[i].sign(s.digests[i], hash_type));
    return s;
}

void verify_every_input(benchmark::State& state, bool forkid)
{
    const signed_transaction s = build(forkid);
    for (auto _ : state) {
        const hashed_transaction hashed(s.tx);
        for (std::size_t i = 0; i < input_count; ++i)
            if (!verify_input(hashed, i, s.spent[i], s.flags).ok)
                throw std::logic_error("an input failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input_count));
}

void BM_verify_forkid_transaction(benchmark::State& state)
{
    verify_every_input(state, true);
}
BENCHMARK(BM_verify_forkid_transaction)->Unit(benchmark::kMillisecond);

// What verifying must at least cost: reading each key and signature and
// checking the signature against a digest computed beforehand.
void BM_secp256k1_verify_calls(benchmark::State& state)
{
    const signed_transaction s = build(true);
    for (auto _ : state) {
        for (std::size_t i = 0; i < input_count; ++i) {
            const CScript& unlocking = s.tx.inputs[i].unlocking_script;
            const CScript& locking = s.spent[i].locking_script;
            secp256k1_pubkey key;
            secp256k1_ecdsa_signature signature;
            // The push opcode is the first byte of each script; the hash type the last of the signature.
            if (!secp256k1_ec_pubkey_parse(secp256k1_context_static, &key, locking.data() + 1, 33) ||
                !secp256k1_ecdsa_signature_parse_der(secp256k1_context_static, &signature, unlocking.data() + 1,
                                                     unlocking.size() - 2) ||
                !secp256k1_ecdsa_verify(secp256k1_context_static, &signature, s.digests[i].bytes.data(), &key))
                throw std::logic_error("a signature failed");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input_count));
}
BENCHMARK(BM_secp256k1_verify_calls)->Unit(benchmark::kMillisecond);

void BM_verify_original_transaction(benchmark::State& state)
{
    verify_every_input(state, false);
}
BENCHMARK(BM_verify_original_transaction)->Unit(benchmark::kMillisecond);

}  // namespace
