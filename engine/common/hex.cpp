#include <tessel/hex.h>

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Digit values; every other character maps to a value with the high nibble
// set, so OR-ing the looked-up values of a whole text detects a bad digit
// without a branch per character.
constexpr std::uint8_t bad_digit = 0xf0;

constexpr std::array<std::uint8_t, 256> make_digit_table()
{
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t)
        v = bad_digit;
    for (std::size_t c = '0'; c <= '9'; ++c)
        t[c] = static_cast<std::uint8_t>(c - '0');
    for (std::size_t c = 'a'; c <= 'f'; ++c)
        t[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    for (std::size_t c = 'A'; c <= 'F'; ++c)
        t[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    return t;
}

constexpr auto digit_table = make_digit_table();

// Two output characters per byte value, so encoding is one load and one
// two-byte store per byte.
constexpr std::array<char, 512> make_pair_table()
{
    constexpr char digits[] = "0123456789abcdef";
    std::array<char, 512> t{};
    for (std::size_t b = 0; b < 256; ++b) {
        t[2 * b] = digits[b >> 4];
        t[2 * b + 1] = digits[b & 15];
    }
    return t;
}

constexpr auto pair_table = make_pair_table();

// Decodes `n` bytes; returns whether every digit was valid.
bool decode_scalar(const unsigned char* in, unsigned char* out, std::size_t n)
{
    std::uint8_t seen = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t high = digit_table[in[2 * i]];
        const std::uint8_t low = digit_table[in[2 * i + 1]];
        seen |= high | low;
        out[i] = static_cast<unsigned char>((high << 4) | low);
    }
    return (seen & bad_digit) == 0;
}

void encode_scalar(const unsigned char* data, std::size_t size, char* out)
{
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = pair_table[2 * data[i]];
        out[2 * i + 1] = pair_table[2 * data[i] + 1];
    }
}

#if defined(__SSE2__)

// Transaction hex runs to megabytes; sixteen digits per step keep reading it
// well below the time the studio takes to show the result.

// The values of 16 digits, and in `bad` 0xff for each character that is none.
__m128i nibbles(__m128i c, __m128i& bad)
{
    const __m128i digit = _mm_sub_epi8(c, _mm_set1_epi8('0'));
    const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i is_letter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    bad = _mm_or_si128(bad, _mm_andnot_si128(_mm_or_si128(is_digit, is_letter), _mm_set1_epi8(-1)));
    const __m128i letter_value = _mm_add_epi8(letter, _mm_set1_epi8(10));
    return _mm_or_si128(_mm_and_si128(is_digit, digit), _mm_andnot_si128(is_digit, letter_value));
}

// 16 digits (8 bytes) as eight 16-bit lanes holding one byte value each.
__m128i pair_values(__m128i n)
{
    const __m128i high = _mm_and_si128(n, _mm_set1_epi16(0x00ff));  // first digit of each pair
    const __m128i low = _mm_srli_epi16(n, 8);
    return _mm_or_si128(_mm_slli_epi16(high, 4), low);
}

bool decode_hex_bytes(const unsigned char* in, unsigned char* out, std::size_t n)
{
    __m128i bad = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i a = nibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i)), bad);
        const __m128i b = nibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i + 16)), bad);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(pair_values(a), pair_values(b)));
    }
    return _mm_movemask_epi8(bad) == 0 && decode_scalar(in + 2 * i, out + i, n - i);
}

void encode_hex_chars(const unsigned char* data, std::size_t size, char* out)
{
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i high = _mm_and_si128(_mm_srli_epi16(b, 4), _mm_set1_epi8(0x0f));
        const __m128i low = _mm_and_si128(b, _mm_set1_epi8(0x0f));
        const auto to_chars = [](__m128i n) {
            const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(n, _mm_set1_epi8(9)), _mm_set1_epi8('a' - '0' - 10));
            return _mm_add_epi8(_mm_add_epi8(n, _mm_set1_epi8('0')), letters);
        };
        const __m128i first = to_chars(_mm_unpacklo_epi8(high, low));
        const __m128i second = to_chars(_mm_unpackhi_epi8(high, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), second);
    }
    encode_scalar(data + i, size - i, out + 2 * i);
}

#else

bool decode_hex_bytes(const unsigned char* in, unsigned char* out, std::size_t n)
{
    return decode_scalar(in, out, n);
}

void encode_hex_chars(const unsigned char* data, std::size_t size, char* out)
{
    encode_scalar(data, size, out);
}

#endif

}  // namespace

int hex_digit_value(char c)
{
    const std::uint8_t v = digit_table[static_cast<unsigned char>(c)];
    return v == bad_digit ? -1 : v;
}

void append_hex(std::string& text, const unsigned char* data, std::size_t size)
{
    const std::size_t start = text.size();
    text.resize(start + 2 * size);
    encode_hex_chars(data, size, text.data() + start);
}

std::string encode_hex(const unsigned char* data, std::size_t size)
{
    std::string text;
    append_hex(text, data, size);
    return text;
}

bool decode_hex(std::string_view text, unsigned char* out)
{
    if (text.size() % 2 != 0)
        return false;
    return decode_hex_bytes(reinterpret_cast<const unsigned char*>(text.data()), out, text.size() / 2);
}

bool decode_hex(std::string_view text, std::vector<unsigned char>& out)
{
    out.resize(text.size() / 2);
    return decode_hex(text, out.data());
}
