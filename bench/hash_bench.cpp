// Our hash functions side by side with libcrypto's on the element sizes the
// interpreter sees most: a hash (32), a block (64), the largest element built
// by OP_CAT (520) and a long message (8192).
#include "crypto/sha1.h"

#include <tessel/ripemd160.h>
#include <tessel/sha256.h>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int input_sizes[] = {32, 64, 520, 8192};

template <class Hash>
void tessel_digest(benchmark::State& state)
{
    const std::vector<unsigned char> input(state.range(0), 0x5a);
    unsigned char out[Hash::output_size];
    for (auto _ : state) {
        Hash hash;
        hash.write(input.data(), input.size()).finalize(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The usual way to use libcrypto for repeated digests: the algorithm fetched
// once, one context reused, init/update/final per message.
void libcrypto_digest(benchmark::State& state, const char* algorithm)
{
    const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(
        EVP_MD_fetch(nullptr, algorithm, nullptr), EVP_MD_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    if (!md || !context) {
        state.SkipWithError("libcrypto lacks the algorithm");
        return;
    }
    const std::vector<unsigned char> input(state.range(0), 0x5a);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex(context.get(), md.get(), nullptr);
        EVP_DigestUpdate(context.get(), input.data(), input.size());
        EVP_DigestFinal_ex(context.get(), out, &size);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

template <class Hash>
bool register_pair(const std::string& name, const char* libcrypto_name)
{
    for (int size : input_sizes) {
        benchmark::RegisterBenchmark((name + "/tessel").c_str(), tessel_digest<Hash>)->Arg(size);
        benchmark::RegisterBenchmark((name + "/libcrypto").c_str(), libcrypto_digest,
                                     libcrypto_name)
            ->Arg(size);
    }
    return true;
}

[[maybe_unused]] const bool registered = register_pair<sha256>("sha256", "SHA256") &&
                                         register_pair<sha1>("sha1", "SHA1") &&
                                         register_pair<ripemd160>("ripemd160", "RIPEMD160");

}  // namespace
