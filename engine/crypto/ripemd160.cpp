/*
 * Hashes a byte stream into a 20-byte digest. write and finalize pass the object's state, buffer
 * and byte count to the block_hash helpers, which call back into transform with whole 64-byte
 * blocks. transform runs two 80-step lines from the same starting state and folds both into it.
 * finalize leaves the state padded, so reset has to come before another message.
 */
#include <tessel/ripemd160.h>

#include "crypto/block_hash.h"
#include "crypto/byte_order.h"

#include <bit>
#include <utility>

namespace {

// Which message word each step reads and how far it rotates, for the left
// and the right line.
constexpr int word_left[80] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8,
    3, 10, 14, 4, 9, 15, 8, 1, 2, 7, 0, 6, 13, 11, 5, 12,
    1, 9, 11, 10, 0, 8, 12, 4, 13, 3, 7, 15, 14, 5, 6, 2,
    4, 0, 5, 9, 7, 12, 2, 10, 14, 1, 3, 8, 11, 6, 15, 13};
// In both word tables each row of 16 is a permutation of 0 to 15, so a round reads every message
// word once per line.
constexpr int word_right[80] = {
    5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 8, 1, 10, 3, 12,
    6, 11, 3, 7, 0, 13, 5, 10, 14, 15, 8, 12, 4, 9, 1, 2,
    15, 5, 1, 3, 7, 14, 6, 9, 11, 8, 12, 2, 10, 0, 4, 13,
    8, 6, 4, 1, 3, 11, 15, 0, 5, 12, 2, 13, 9, 7, 10, 14,
    12, 15, 10, 4, 1, 5, 8, 7, 6, 2, 13, 14, 0, 3, 9, 11};
constexpr int shift_left[80] = {
    11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8,
    7, 6, 8, 13, 11, 9, 7, 15, 7, 12, 15, 9, 11, 7, 13, 12,
    11, 13, 6, 7, 14, 9, 13, 15, 14, 8, 13, 6, 5, 12, 7, 5,
    11, 12, 14, 15, 14, 15, 9, 8, 9, 14, 5, 6, 8, 6, 5, 12,
    9, 15, 5, 11, 6, 8, 13, 12, 5, 12, 13, 14, 11, 8, 5, 6};
constexpr int shift_right[80] = {
    8, 9, 9, 11, 13, 15, 15, 5, 7, 7, 8, 11, 14, 14, 12, 6,
    9, 13, 15, 7, 12, 8, 9, 11, 7, 7, 12, 7, 6, 15, 13, 11,
    9, 7, 15, 11, 8, 6, 6, 14, 12, 13, 5, 14, 13, 13, 7, 5,
    15, 5, 8, 11, 14, 14, 6, 14, 6, 9, 12, 9, 12, 5, 15, 8,
    8, 5, 12, 9, 12, 5, 14, 6, 8, 13, 6, 5, 15, 13, 11, 11};
// One constant per 16 steps, indexed by j / 16 in both lines; unlike the functions, the right
// line's constants are not read in reverse.
constexpr std::uint32_t constant_left[5] = {0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc,
                                            0xa953fd4e};
constexpr std::uint32_t constant_right[5] = {0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x7a6d76e9,
                                             0x00000000};

// The five boolean functions, by round; the right line uses them in reverse.
template <int round>
inline std::uint32_t f(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    // Rounds 1 and 3 are bitwise selects: round 1 takes y where x is set and z elsewhere, round 3
    // takes x where z is set and y elsewhere.
    if constexpr (round == 0)
        return x ^ y ^ z;
    else if constexpr (round == 1)
        return z ^ (x & (y ^ z));
    else if constexpr (round == 2)
        return (x | ~y) ^ z;
    else if constexpr (round == 3)
        return y ^ (z & (x ^ y));
    else
        return x ^ (y | ~z);
}

// Step j of one line. The roles rotate over five fixed variables, so an
// unrolled block moves no data between registers.
template <int j, bool right>
inline void step(std::uint32_t (&v)[5], const std::uint32_t (&x)[16])
{
    // Maps a role to its slot at step j; adding 5 keeps the operand of % positive. At step 1, role
    // 0 is v[4] and role 1 is v[0], the slot step 0 has just written.
    constexpr auto at = [](int role) { return (role + 5 - j % 5) % 5; };
    // Step 0 uses function 0 on the left and function 4 on the right; step 79 uses them the other
    // way round.
    constexpr int round = right ? 4 - j / 16 : j / 16;
    constexpr int word = right ? word_right[j] : word_left[j];
    constexpr int shift = right ? shift_right[j] : shift_left[j];
    constexpr std::uint32_t k = right ? constant_right[j / 16] : constant_left[j / 16];
    std::uint32_t& a = v[at(0)];
    std::uint32_t& c = v[at(2)];
    // The fifth role is added after the rotation, not inside it. Sums wrap modulo 2^32, as the
    // algorithm requires.
    a = std::rotl(a + f<round>(v[at(1)], c, v[at(3)]) + x[word] + k, shift) + v[at(4)];
    // Has to follow the line above, which needs c unrotated.
    c = std::rotl(c, 10);
}

// The comma fold runs the steps strictly in order of j, which the role rotation depends on.
template <int... j>
inline void steps(std::uint32_t (&left)[5], std::uint32_t (&right)[5], const std::uint32_t (&x)[16],
                  std::integer_sequence<int, j...>)
{
    // The two lines are independent; interleaving them gives the CPU two
    // dependency chains to overlap.
    ((step<j, false>(left, x), step<j, true>(right, x)), ...);
}

void transform(std::uint32_t state[5], const unsigned char* blocks, std::size_t count)
{
    for (; count != 0; --count, blocks += block_hash::block_size) {
        std::uint32_t x[16];
        // Message words are little-endian: bytes 01 00 00 00 load as 1.
        for (int i = 0; i < 16; ++i)
            x[i] = load_le32(blocks + 4 * i);
        std::uint32_t left[5] = {state[0], state[1], state[2], state[3], state[4]};
        std::uint32_t right[5] = {state[0], state[1], state[2], state[3], state[4]};
        steps(left, right, x, std::make_integer_sequence<int, 80>{});
        // 80 steps rotate the roles back to where they started.
        const std::uint32_t t = state[1] + left[2] + right[3];
        // Each new word mixes one old state word with one word from each line, shifted by one
        // position. t is taken first because this line overwrites state[1].
        state[1] = state[2] + left[3] + right[4];
        state[2] = state[3] + left[4] + right[0];
        state[3] = state[4] + left[0] + right[1];
        state[4] = state[0] + left[1] + right[2];
        // Stored last, since the line above still reads the old state[0].
        state[0] = t;
    }
}

}  // namespace

// Input may be split anywhere: bytes short of a block wait in buffer_. 70 bytes written to a fresh
// object compress one block and keep 6.
ripemd160& ripemd160::write(const unsigned char* data, std::size_t size)
{
    block_hash::write(buffer_, bytes_, data, size, [&](const unsigned char* blocks, std::size_t n) {
        transform(state_, blocks, n);
    });
    return *this;
}

void ripemd160::finalize(unsigned char out[output_size])
{
    // With 55 bytes left over, the marker and length still fit in one block; with 56, padding
    // spills into a second.
    block_hash::pad(buffer_, bytes_, block_hash::length_order::little_endian,
                    [&](const unsigned char* blocks, std::size_t n) {
                        transform(state_, blocks, n);
                    });
    for (int i = 0; i < 5; ++i)
        store_le32(out + 4 * i, state_[i]);
}

ripemd160& ripemd160::reset()
{
    state_[0] = 0x67452301;
    state_[1] = 0xefcdab89;
    state_[2] = 0x98badcfe;
    state_[3] = 0x10325476;
    state_[4] = 0xc3d2e1f0;
    // buffer_ needs no clearing: a zero count means its old bytes are overwritten before they are
    // read.
    bytes_ = 0;
    return *this;
}
