/*
 * Reads, creates, serializes and uses secp256k1 private keys, wiping its own buffers of secret
 * bytes after use. Keys come from parse and generate, and both run valid_secret before the private
 * constructor, so public_key and sign can rely on a number in range. Those two compute with the
 * secret through signing_context, the blinded context shared by the process; checking and
 * serializing use the library's static one. hash160 stands apart and hashes any bytes.
 */
#include "bitcoin/private_key.h"

#include "base/secret_buffer.h"
#include "bitcoin/base58.h"

#include <tessel/hex.h>
#include <tessel/ripemd160.h>
#include <tessel/sha256.h>

#include <secp256k1.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {

// A WIF payload is one prefix byte, the 32 secret bytes and, for a key used compressed, the marker
// 0x01: 33 or 34 bytes.
constexpr unsigned char mainnet_prefix = 0x80;
constexpr unsigned char testnet_prefix = 0xef;
constexpr unsigned char compressed_marker = 0x01;
constexpr std::size_t secret_size = 32;

void fill_random(unsigned char* data, std::size_t size)
{
    std::size_t filled = 0;
    while (filled < size) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal; the loop
        // goes on from `filled`, so the buffer is complete on return.
        const ssize_t got = getrandom(data + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("the operating system gave no random bytes");
        }
        filled += static_cast<std::size_t>(got);
    }
}

// One context for every key, blinded with random bytes once against
// side channels, as libsecp256k1 recommends for signing.
const secp256k1_context* signing_context()
{
    static secp256k1_context* const context = [] {
        secp256k1_context* made = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
        unsigned char seed[32];
        fill_random(seed, sizeof seed);
        if (!secp256k1_context_randomize(made, seed))
            throw std::runtime_error("libsecp256k1 refused to blind its context");
        wipe_memory(seed, sizeof seed);
        return made;
    }();
    return context;
}

// A hex digit's value, or -1.
int nibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool valid_secret(const unsigned char* secret)
{
    return secp256k1_ec_seckey_verify(secp256k1_context_static, secret) == 1;
}

const char* invalid_secret = "the key is zero or not below the order of the curve, so it is no private key";

}  // namespace

private_key::private_key(const unsigned char* secret, bool compressed, bool testnet)
    : compressed_(compressed), testnet_(testnet)
{
    // Takes the bytes unchecked and reads exactly 32; callers run valid_secret first and wipe
    // their own buffer afterwards.
    std::copy(secret, secret + secret_size, secret_.begin());
}

private_key::private_key(private_key&& other) noexcept
    : secret_(other.secret_), compressed_(other.compressed_), testnet_(other.testnet_)
{
    // Moving an array copies it, so without this wipe the secret would live on in the source until
    // that is destroyed.
    wipe_memory(other.secret_.data(), other.secret_.size());
}

private_key::~private_key()
{
    wipe_memory(secret_.data(), secret_.size());
}

std::optional<private_key> private_key::parse(std::string_view text, std::string& error)
{
    // Hex is tried first; a WIF private key has 51 or 52 characters, so the length of 64 keeps the
    // two apart.
    if (text.size() == 2 * secret_size &&
        std::all_of(text.begin(), text.end(), [](char c) { return nibble(c) >= 0; })) {
        unsigned char secret[secret_size];
        for (std::size_t i = 0; i < secret_size; ++i)
            secret[i] = static_cast<unsigned char>(nibble(text[2 * i]) * 16 + nibble(text[2 * i + 1]));
        std::optional<private_key> key;
        // The constructor is private, so emplace cannot call it itself; a temporary is made here
        // and moved in, and the move wipes it.
        if (valid_secret(secret))
            key.emplace(private_key(secret, true, false));
        else
            error = invalid_secret;
        wipe_memory(secret, sizeof secret);
        return key;
    }
    std::vector<unsigned char> payload;
    std::optional<private_key> key;
    // The order matters: the length is settled before payload[0], back() and the 32 bytes after
    // the prefix are read. The messages give at most the length, since the text may be a mistyped
    // key.
    if (!decode_base58check(text, payload))
        error = "not a key: neither 64 hex digits nor WIF (the text is not Base58Check, or its checksum does not "
                "match)";
    else if (payload.size() != 1 + secret_size && payload.size() != 2 + secret_size)
        error = "not a WIF key: it holds " + std::to_string(payload.size()) + " bytes, not 33 or 34";
    else if (payload[0] != mainnet_prefix && payload[0] != testnet_prefix)
        error = "not a WIF key: its prefix is not that of a private key (0x80, or 0xef on the test networks)";
    else if (payload.size() == 2 + secret_size && payload.back() != compressed_marker)
        error = "not a WIF key: a compressed key ends with 0x01";
    else if (!valid_secret(payload.data() + 1))
        error = invalid_secret;
    else
        key.emplace(private_key(payload.data() + 1, payload.size() == 2 + secret_size, payload[0] == testnet_prefix));
    // Reached by every branch, so the decoded bytes are wiped for a refused key too.
    wipe_memory(payload.data(), payload.size());
    return key;
}

private_key private_key::generate(bool compressed, bool testnet)
{
    unsigned char secret[secret_size];
    // An unusable draw is replaced whole rather than reduced modulo the group order, which would
    // favour some keys.
    do
        fill_random(secret, sizeof secret);
    while (!valid_secret(secret));
    private_key key(secret, compressed, testnet);
    wipe_memory(secret, sizeof secret);
    return key;
}

std::vector<unsigned char> private_key::public_key() const
{
    secp256k1_pubkey point;
    if (!secp256k1_ec_pubkey_create(signing_context(), &point, secret_.data()))
        throw std::logic_error("a checked private key has no public key");
    std::size_t size = compressed_ ? 33 : 65;
    std::vector<unsigned char> serialized(size);
    secp256k1_ec_pubkey_serialize(secp256k1_context_static, serialized.data(), &size, &point,
                                  compressed_ ? SECP256K1_EC_COMPRESSED : SECP256K1_EC_UNCOMPRESSED);
    return serialized;
}

std::string private_key::wif() const
{
    std::array<unsigned char, 2 + secret_size> payload{};
    payload[0] = testnet_ ? testnet_prefix : mainnet_prefix;
    std::copy(secret_.begin(), secret_.end(), payload.begin() + 1);
    // Written in either case; the span below stops one byte short, at 33, when the key is used
    // uncompressed.
    payload[1 + secret_size] = compressed_marker;
    std::string text = encode_base58check(std::span(payload.data(), compressed_ ? payload.size() : payload.size() - 1));
    wipe_memory(payload.data(), payload.size());
    return text;
}

std::vector<unsigned char> private_key::sign(const Hash256& digest) const
{
    secp256k1_ecdsa_signature signature;
    if (!secp256k1_ecdsa_sign(signing_context(), &signature, digest.bytes.data(), secret_.data(), nullptr, nullptr))
        throw std::runtime_error("libsecp256k1 could not sign");
    // 72 bytes hold the longest DER form: 2 of header and two integers of 2 + 33 each, 33 when a
    // leading zero keeps the number positive. The library sets `size` to the length used.
    std::vector<unsigned char> der(72);
    std::size_t size = der.size();
    secp256k1_ecdsa_signature_serialize_der(secp256k1_context_static, der.data(), &size, &signature);
    der.resize(size);
    return der;
}

std::vector<unsigned char> hash160(const std::vector<unsigned char>& data)
{
    unsigned char first[sha256::output_size];
    sha256().write(data.data(), data.size()).finalize(first);
    std::vector<unsigned char> hash(ripemd160::output_size);
    ripemd160().write(first, sizeof first).finalize(hash.data());
    return hash;
}
