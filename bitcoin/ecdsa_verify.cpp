/*
 * Checks a signature in stages: parse the key, pull R and S out of loosely encoded DER into 64
 * compact bytes, then normalise and verify. The reader keeps a single position that its steps move
 * forward, so they must be called in the order of the encoding. Broken structure stops the parse,
 * while numbers that are readable but out of range go on as a zero signature; verify_ecdsa answers
 * false to both.
 */
#include "bitcoin/ecdsa_verify.h"

#include <secp256k1.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

namespace {

// A reader over DER bytes that fails instead of running past the end.
class der_reader {
public:
    explicit der_reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool expect(unsigned char tag)
    {
        if (pos_ == bytes_.size() || bytes_[pos_] != tag)
            return false;
        ++pos_;
        return true;
    }

    // A length in short form, or in long form with any number of bytes,
    // leading zeros allowed.
    std::optional<std::size_t> length()
    {
        if (pos_ == bytes_.size())
            return std::nullopt;
        std::size_t first = bytes_[pos_++];
        if ((first & 0x80) == 0)
            return first;
        std::size_t count = first & 0x7f;
        // This one check covers the reads of length bytes below.
        if (count > bytes_.size() - pos_)
            return std::nullopt;
        // Padding is dropped before the size limit is applied, so it does not count towards it: 82
        // 00 20 is a length of 32.
        while (count > 0 && bytes_[pos_] == 0) {
            ++pos_;
            --count;
        }
        // With an 8-byte size_t at most seven significant bytes pass, so the shifts below cannot
        // overflow.
        if (count >= sizeof(std::size_t))
            return std::nullopt;
        std::size_t value = 0;
        for (; count > 0; --count)
            value = (value << 8) | bytes_[pos_++];
        return value;
    }

    // The sequence's length is read and ignored: lax parsing does not hold
    // the content to it.
    bool skip_length_field()
    {
        if (pos_ == bytes_.size())
            return false;
        const std::size_t first = bytes_[pos_++];
        if ((first & 0x80) == 0)
            return true;
        const std::size_t count = first & 0x7f;
        if (count > bytes_.size() - pos_)
            return false;
        pos_ += count;
        return true;
    }

    std::optional<std::span<const unsigned char>> integer()
    {
        if (!expect(0x02))
            return std::nullopt;
        const auto size = length();
        // Compared with the bytes that remain, not by adding to pos_, since a huge length could
        // wrap the sum.
        if (!size || *size > bytes_.size() - pos_)
            return std::nullopt;
        // A view into the caller's bytes, not a copy.
        const auto value = bytes_.subspan(pos_, *size);
        pos_ += *size;
        return value;
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t pos_ = 0;
};

// The integer as 32 big-endian bytes; false when it has more significant bytes.
bool to_scalar(std::span<const unsigned char> integer, unsigned char* out)
{
    // DER puts a zero byte before a number whose top bit is set, so a 32-byte value often arrives
    // as 33 bytes. The number is taken as unsigned throughout.
    while (!integer.empty() && integer.front() == 0)
        integer = integer.subspan(1);
    if (integer.size() > 32)
        return false;
    // Right-aligned: the single byte 05 becomes 31 zero bytes and then 05.
    std::memset(out, 0, 32 - integer.size());
    if (!integer.empty())
        std::memcpy(out + 32 - integer.size(), integer.data(), integer.size());
    return true;
}

bool parse_der_laxly(std::span<const unsigned char> der, secp256k1_ecdsa_signature& signature)
{
    der_reader reader(der);
    if (!reader.expect(0x30) || !reader.skip_length_field())
        return false;
    const auto r = reader.integer();
    if (!r)
        return false;
    const auto s = reader.integer();
    if (!s)
        return false;
    std::array<unsigned char, 64> compact{};
    const bool fits = to_scalar(*r, compact.data()) && to_scalar(*s, compact.data() + 32);
    if (fits && secp256k1_ecdsa_signature_parse_compact(secp256k1_context_static, &signature, compact.data()))
        return true;
    // Out of range: a zero signature, which parses and never verifies.
    compact.fill(0);
    return secp256k1_ecdsa_signature_parse_compact(secp256k1_context_static, &signature, compact.data()) == 1;
}

}  // namespace

bool verify_ecdsa(std::span<const unsigned char> der, std::span<const unsigned char> pubkey, const Hash256& digest)
{
    secp256k1_pubkey key;
    if (pubkey.empty() || !secp256k1_ec_pubkey_parse(secp256k1_context_static, &key, pubkey.data(), pubkey.size()))
        return false;
    secp256k1_ecdsa_signature signature;
    if (!parse_der_laxly(der, signature))
        return false;
    // The library's verify accepts only the low form of S, so without this step a signature with a
    // high S would fail even when it matches the key and digest.
    secp256k1_ecdsa_signature_normalize(secp256k1_context_static, &signature, &signature);
    return secp256k1_ecdsa_verify(secp256k1_context_static, &signature, digest.bytes.data(), &key) == 1;
}
