/*
 * Computes SHA-256 over data fed in pieces. write and finalize fetch the transform picked by
 * active_transform and hand it to the block_hash helpers, which run it on whole 64-byte blocks to
 * update state_. The portable transform is defined here and serves processors without the SHA
 * extensions. finalize leaves state_ padded, so reset must come before another message.
 */
#include <tessel/sha256.h>

#include "crypto/block_hash.h"
#include "crypto/byte_order.h"
#include "crypto/cpu_features.h"
#include "crypto/sha256_impl.h"

#include <bit>
#include <utility>

namespace sha256_impl {
namespace {

// One round. The eight working variables stay in place and the roles rotate
// instead, so a fully unrolled block moves no data between registers.
template <int i>
inline void round(std::uint32_t (&v)[8], std::uint32_t (&w)[16], const unsigned char* block)
{
    // In round 1 role 0 is v[7], the slot round 0 filled with t1 + t2.
    constexpr auto at = [](int role) { return (role + 8 - i % 8) % 8; };
    std::uint32_t wi;
    if constexpr (i < 16) {
        wi = w[i] = load_be32(block + 4 * i);
    } else {
        const std::uint32_t w15 = w[(i - 15) % 16], w2 = w[(i - 2) % 16];
        const std::uint32_t s0 = std::rotr(w15, 7) ^ std::rotr(w15, 18) ^ (w15 >> 3);
        const std::uint32_t s1 = std::rotr(w2, 17) ^ std::rotr(w2, 19) ^ (w2 >> 10);
        // w is a ring of 16 words: w[i % 16] still holds word i - 16, so += supplies that term.
        // Round 16 updates w[0] this way, which is why rounds cannot be reordered.
        wi = w[i % 16] += s0 + w[(i - 7) % 16] + s1;
    }
    const std::uint32_t a = v[at(0)], b = v[at(1)], c = v[at(2)];
    const std::uint32_t e = v[at(4)], f = v[at(5)], g = v[at(6)];
    const std::uint32_t t1 = v[at(7)] + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                             (g ^ (e & (f ^ g))) + round_constants[i] + wi;
    // The second term is the bitwise majority of a, b and c.
    const std::uint32_t t2 = (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) +
                             ((a & b) | (c & (a | b)));
    // This slot takes the e role in the next round, and the one below takes the a role.
    v[at(3)] += t1;
    v[at(7)] = t1 + t2;
}

template <int... i>
inline void rounds(std::uint32_t (&v)[8], std::uint32_t (&w)[16], const unsigned char* block,
                   std::integer_sequence<int, i...>)
{
    (round<i>(v, w, block), ...);
}

}  // namespace

void transform_portable(std::uint32_t state[8], const unsigned char* blocks, std::size_t count)
{
    for (; count != 0; --count, blocks += block_hash::block_size) {
        std::uint32_t v[8] = {state[0], state[1], state[2], state[3],
                              state[4], state[5], state[6], state[7]};
        std::uint32_t w[16];
        rounds(v, w, blocks, std::make_integer_sequence<int, 64>{});
        // 64 rounds are a multiple of 8, so the roles are back in place and v[j] lines up with
        // state[j].
        for (int j = 0; j < 8; ++j)
            state[j] += v[j];
    }
}

transform_fn& active_transform()
{
    // Detection runs once, on the first call; returning a reference lets a caller replace the
    // choice.
    static transform_fn transform = cpu_has_sha_extensions() ? transform_shani : transform_portable;
    return transform;
}

}  // namespace sha256_impl

sha256& sha256::write(const unsigned char* data, std::size_t size)
{
    // Copied once, so every block of this call goes through the same function.
    const auto transform = sha256_impl::active_transform();
    block_hash::write(buffer_, bytes_, data, size, [&](const unsigned char* blocks, std::size_t n) {
        transform(state_, blocks, n);
    });
    return *this;
}

void sha256::finalize(unsigned char out[output_size])
{
    const auto transform = sha256_impl::active_transform();
    block_hash::pad(buffer_, bytes_, block_hash::length_order::big_endian,
                    [&](const unsigned char* blocks, std::size_t n) {
                        transform(state_, blocks, n);
                    });
    for (int i = 0; i < 8; ++i)
        store_be32(out + 4 * i, state_[i]);
}

sha256& sha256::reset()
{
    static constexpr std::uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(state_, initial, sizeof state_);
    // Makes the old contents of buffer_ irrelevant, so they are not cleared.
    bytes_ = 0;
    return *this;
}
