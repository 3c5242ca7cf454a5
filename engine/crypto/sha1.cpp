#include "crypto/sha1.h"

#include "crypto/block_hash.h"
#include "crypto/byte_order.h"
#include "crypto/cpu_features.h"
#include "crypto/sha1_impl.h"

#include <immintrin.h>

#include <bit>
#include <utility>

namespace sha1_impl {
namespace {

// One round. As in SHA-256, the roles rotate over five fixed variables so an
// unrolled block moves no data between registers.
template <int i>
inline void round(std::uint32_t (&v)[5], std::uint32_t (&w)[16], const unsigned char* block)
{
    constexpr auto at = [](int role) { return (role + 5 - i % 5) % 5; };
    std::uint32_t wi;
    if constexpr (i < 16)
        wi = w[i] = load_be32(block + 4 * i);
    else
        wi = w[i % 16] =
            std::rotl(w[(i - 3) % 16] ^ w[(i - 8) % 16] ^ w[(i - 14) % 16] ^ w[i % 16], 1);
    const std::uint32_t a = v[at(0)], b = v[at(1)], c = v[at(2)], d = v[at(3)];
    std::uint32_t f, k;
    if constexpr (i < 20)
        f = d ^ (b & (c ^ d)), k = 0x5a827999;
    else if constexpr (i < 40)
        f = b ^ c ^ d, k = 0x6ed9eba1;
    else if constexpr (i < 60)
        f = (b & c) | (d & (b | c)), k = 0x8f1bbcdc;
    else
        f = b ^ c ^ d, k = 0xca62c1d6;
    v[at(4)] += std::rotl(a, 5) + f + k + wi;
    v[at(1)] = std::rotl(b, 30);
}

template <int... i>
inline void rounds(std::uint32_t (&v)[5], std::uint32_t (&w)[16], const unsigned char* block,
                   std::integer_sequence<int, i...>)
{
    (round<i>(v, w, block), ...);
}

// Rounds 4q..4q+3 with the SHA extensions. m[q % 4] holds W[4q..4q+3] with
// the first word in the top lane; for q >= 4 it is derived in place from the
// four groups before it. `e_carry` is the abcd value four rounds back, from
// which sha1nexte derives this group's E.
template <int q>
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void
quad(__m128i& abcd, __m128i& e_carry, __m128i (&m)[4], const unsigned char* block,
     __m128i byte_swap, __m128i e_in)
{
    if constexpr (q < 4) {
        m[q] = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * q)), byte_swap);
    } else {
        // W[t] = rotl1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16])
        m[q % 4] = _mm_sha1msg2_epu32(
            _mm_xor_si128(_mm_sha1msg1_epu32(m[q % 4], m[(q + 1) % 4]), m[(q + 2) % 4]),
            m[(q + 3) % 4]);
    }
    __m128i e;
    if constexpr (q == 0)
        e = _mm_add_epi32(e_in, m[0]);
    else
        e = _mm_sha1nexte_epu32(e_carry, m[q % 4]);
    e_carry = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e, q / 5);
}

template <int... q>
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void
quads(__m128i& abcd, __m128i& e_carry, __m128i (&m)[4], const unsigned char* block,
      __m128i byte_swap, __m128i e_in, std::integer_sequence<int, q...>)
{
    (quad<q>(abcd, e_carry, m, block, byte_swap, e_in), ...);
}

}  // namespace

void transform_portable(std::uint32_t state[5], const unsigned char* blocks, std::size_t count)
{
    for (; count != 0; --count, blocks += block_hash::block_size) {
        std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
        std::uint32_t w[16];
        rounds(v, w, blocks, std::make_integer_sequence<int, 80>{});
        for (int j = 0; j < 5; ++j)
            state[j] += v[j];
    }
}

// The target attribute lets this share a file built without -msha.
[[gnu::target("sha,sse4.1")]] void transform_shani(std::uint32_t state[5],
                                                   const unsigned char* blocks, std::size_t count)
{
    // Big-endian words with W[0] in the top lane, as the instructions expect.
    const __m128i byte_swap = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
    __m128i abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1b);
    __m128i e = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

    for (; count != 0; --count, blocks += block_hash::block_size) {
        const __m128i abcd_in = abcd;
        __m128i e_carry = e, m[4];
        quads(abcd, e_carry, m, blocks, byte_swap, e, std::make_integer_sequence<int, 20>{});
        e = _mm_sha1nexte_epu32(e_carry, e);
        abcd = _mm_add_epi32(abcd, abcd_in);
    }

    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1b));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}

transform_fn& active_transform()
{
    static transform_fn transform = cpu_has_sha_extensions() ? transform_shani : transform_portable;
    return transform;
}

}  // namespace sha1_impl

sha1& sha1::write(const unsigned char* data, std::size_t size)
{
    const auto transform = sha1_impl::active_transform();
    block_hash::write(buffer_, bytes_, data, size, [&](const unsigned char* blocks, std::size_t n) {
        transform(state_, blocks, n);
    });
    return *this;
}

void sha1::finalize(unsigned char out[output_size])
{
    const auto transform = sha1_impl::active_transform();
    block_hash::pad(buffer_, bytes_, block_hash::length_order::big_endian,
                    [&](const unsigned char* blocks, std::size_t n) {
                        transform(state_, blocks, n);
                    });
    for (int i = 0; i < 5; ++i)
        store_be32(out + 4 * i, state_[i]);
}

sha1& sha1::reset()
{
    state_[0] = 0x67452301;
    state_[1] = 0xefcdab89;
    state_[2] = 0x98badcfe;
    state_[3] = 0x10325476;
    state_[4] = 0xc3d2e1f0;
    bytes_ = 0;
    return *this;
}
