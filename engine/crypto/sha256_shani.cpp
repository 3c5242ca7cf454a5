// SHA-256 with the x86 SHA extensions. Built with -msha -msse4.1; reached only
// through sha256_impl::active_transform(), which checks the CPU first.
#include "crypto/sha256_impl.h"

#include <immintrin.h>

#include <utility>

namespace sha256_impl {
namespace {

// Rounds 4q..4q+3. The message registers rotate like the round variables of
// the portable code: m[q % 4] holds W[4q..4q+3] once computed, and for q >= 4
// it is derived in place from the four words groups before it.
template <int q>
inline __attribute__((always_inline)) void quad(__m128i& abef, __m128i& cdgh, __m128i (&m)[4],
                                                const unsigned char* block, __m128i byte_swap)
{
    if constexpr (q < 4) {
        m[q] = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * q)), byte_swap);
    } else {
        // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16]
        const __m128i w7 = _mm_alignr_epi8(m[(q + 3) % 4], m[(q + 2) % 4], 4);
        m[q % 4] = _mm_sha256msg2_epu32(
            _mm_add_epi32(_mm_sha256msg1_epu32(m[q % 4], m[(q + 1) % 4]), w7), m[(q + 3) % 4]);
    }
    __m128i wk = _mm_add_epi32(
        m[q % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(round_constants + 4 * q)));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
    wk = _mm_shuffle_epi32(wk, 0x0e);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);
}

template <int... q>
inline __attribute__((always_inline)) void quads(__m128i& abef, __m128i& cdgh, __m128i (&m)[4],
                                                 const unsigned char* block, __m128i byte_swap,
                                                 std::integer_sequence<int, q...>)
{
    (quad<q>(abef, cdgh, m, block, byte_swap), ...);
}

}  // namespace

void transform_shani(std::uint32_t state[8], const unsigned char* blocks, std::size_t count)
{
    const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);

    // The round instructions want the state as {A,B,E,F} and {C,D,G,H}.
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);

    for (; count != 0; --count, blocks += 64) {
        const __m128i abef_in = abef, cdgh_in = cdgh;
        __m128i m[4];
        quads(abef, cdgh, m, blocks, byte_swap, std::make_integer_sequence<int, 16>{});
        abef = _mm_add_epi32(abef, abef_in);
        cdgh = _mm_add_epi32(cdgh, cdgh_in);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace sha256_impl
