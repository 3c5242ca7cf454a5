/*
 * Checks the byte form of signatures and public keys against the rules the flags switch on,
 * without verifying a signature. CheckSignatureEncoding tests the DER shape before anything else,
 * because is_high_s reads its lengths straight from the bytes. The first broken rule sets the
 * error code and returns false; on success the caller's error value is left untouched.
 */
#include <tessel/sigencoding.h>

#include <tessel/script_flags.h>
#include <tessel/sighash.h>

#include <secp256k1.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

bool set_error(ScriptError_t* error, ScriptError_t code)
{
    if (error != nullptr)
        *error = code;
    return false;
}

// Copies a DER integer into 32 big-endian bytes; false when it has more than
// 32 significant bytes.
bool to_scalar_bytes(const unsigned char* p, std::size_t length, unsigned char* out)
{
    // DER puts 00 in front of an integer whose top bit is set, so a 33-byte integer can still fit
    // in 32. Shorter ones are padded on the left.
    while (length > 0 && *p == 0) {
        ++p;
        --length;
    }
    if (length > 32)
        return false;
    std::memset(out, 0, 32 - length);
    std::memcpy(out + 32 - length, p, length);
    return true;
}

// REQUIRES: `signature` is strict DER.
bool is_high_s(const std::vector<unsigned char>& signature)
{
    const std::size_t length_r = signature[3];
    const std::size_t length_s = signature[5 + length_r];
    std::array<unsigned char, 64> compact{};
    // An integer too long for the group, or not below its order, counts as
    // zero, and a zero S is never high.
    if (!to_scalar_bytes(&signature[4], length_r, compact.data()) ||
        !to_scalar_bytes(&signature[6 + length_r], length_s, compact.data() + 32))
        return false;
    secp256k1_ecdsa_signature parsed;
    if (!secp256k1_ecdsa_signature_parse_compact(secp256k1_context_static, &parsed, compact.data()))
        return false;
    // Normalising reports whether it had to lower S.
    return secp256k1_ecdsa_signature_normalize(secp256k1_context_static, nullptr, &parsed) == 1;
}

}  // namespace

bool is_strict_der_signature(const std::vector<unsigned char>& sig)
{
    // The layout is 30, total length, 02, length of R, R, 02, length of S, S, hash type. One-byte
    // integers give the minimum of 9 bytes, and two of 33 bytes give the maximum of 73.
    const std::size_t size = sig.size();
    if (size < 9 || size > 73)
        return false;
    // The total leaves out the first two bytes and the trailing hash type, hence the 3.
    if (sig[0] != 0x30 || sig[1] != size - 3)
        return false;
    const std::size_t length_r = sig[3];
    // Must come before the read of sig[5 + length_r], which it keeps in bounds.
    if (5 + length_r >= size)
        return false;
    const std::size_t length_s = sig[5 + length_r];
    if (length_r + length_s + 7 != size)
        return false;

    if (sig[2] != 0x02 || length_r == 0 || (sig[4] & 0x80) != 0)
        return false;
    // A leading 00 is allowed only to keep the next byte's top bit from reading as a sign: 00 80
    // passes, 00 7f does not.
    if (length_r > 1 && sig[4] == 0x00 && (sig[5] & 0x80) == 0)
        return false;

    if (sig[4 + length_r] != 0x02 || length_s == 0 || (sig[6 + length_r] & 0x80) != 0)
        return false;
    if (length_s > 1 && sig[6 + length_r] == 0x00 && (sig[7 + length_r] & 0x80) == 0)
        return false;
    return true;
}

bool CheckSignatureEncoding(const std::vector<unsigned char>& signature, std::uint32_t flags,
                            ScriptError_t* error)
{
    // The empty signature is the compact way to supply one meant to fail.
    if (signature.empty())
        return true;
    const bool strict_der = is_strict_der_signature(signature);
    // flag_low_s is part of this mask so that is_high_s below gets only strict DER. With none of
    // the three flags set, a malformed signature passes.
    if ((flags & (flag_der_signatures | flag_low_s | flag_strict_encoding)) != 0 && !strict_der)
        return set_error(error, err_bad_der);
    if ((flags & flag_low_s) != 0 && is_high_s(signature))
        return set_error(error, err_high_s);
    if ((flags & flag_strict_encoding) != 0) {
        const unsigned char hash_type = signature.back();
        // With the two modifier bits masked off, the remaining base type must be 1, 2 or 3.
        const unsigned base = hash_type & ~(SIGHASH_FORKID | SIGHASH_ANYONECANPAY);
        if (base < 1 || base > 3)
            return set_error(error, err_bad_hashtype);
        const bool uses_forkid = (hash_type & SIGHASH_FORKID) != 0;
        if ((flags & flag_enable_forkid) != 0 && !uses_forkid)
            return set_error(error, err_forkid_required);
        if ((flags & flag_enable_forkid) == 0 && uses_forkid)
            return set_error(error, err_forkid_not_allowed);
    }
    return true;
}

bool check_pubkey_encoding(const std::vector<unsigned char>& pubkey, std::uint32_t flags,
                           ScriptError_t* error)
{
    // Only length and prefix byte are compared; whether the key is a point on the curve is not
    // tested here.
    const bool compressed = pubkey.size() == 33 && (pubkey[0] == 0x02 || pubkey[0] == 0x03);
    const bool uncompressed = pubkey.size() == 65 && pubkey[0] == 0x04;
    if ((flags & flag_strict_encoding) != 0 && !compressed && !uncompressed)
        return set_error(error, err_bad_pubkey_type);
    if ((flags & flag_compressed_pubkeys) != 0 && !compressed)
        return set_error(error, err_uncompressed_pubkey);
    return true;
}
