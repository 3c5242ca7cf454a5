#pragma once

#include "bitcoin/hash256.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A private key on secp256k1, held for one signing and wiped when it goes:
// never copied, never written anywhere. It knows whether its public key is
// used compressed (33 bytes) or not (65), and which networks its WIF form
// is for, as that form says.
class private_key {
public:
    private_key(const private_key&) = delete;
    private_key& operator=(const private_key&) = delete;
    private_key(private_key&& other) noexcept;
    private_key& operator=(private_key&&) = delete;
    ~private_key();

    // Reads a key given as WIF (compressed or not, with the main network's
    // prefix 0x80 or the test networks' 0xef) or as 64 hex digits (used
    // compressed, on the main network). Nothing, with why in `error` (never
    // the key itself), for
    // a malformed WIF (a bad checksum or prefix, the wrong length), hex of
    // the wrong length, or a key of zero or not below the group order.
    static std::optional<private_key> parse(std::string_view text, std::string& error);
    // A new key from the operating system's random source.
    static private_key generate(bool compressed, bool testnet);

    bool compressed() const { return compressed_; }
    bool testnet() const { return testnet_; }
    std::vector<unsigned char> public_key() const;
    // The key in WIF, for its networks. The caller must keep the text from
    // anything it writes to but the user's own screen or file.
    std::string wif() const;
    // A DER signature of `digest` with a low S value and the nonce of RFC
    // 6979 (HMAC-SHA256), as libsecp256k1 makes it; no hash-type byte.
    std::vector<unsigned char> sign(const Hash256& digest) const;

private:
    private_key(const unsigned char* secret, bool compressed, bool testnet);

    std::array<unsigned char, 32> secret_{};
    bool compressed_ = true;
    bool testnet_ = false;
};

// HASH160 (RIPEMD-160 of SHA-256) of `data`: what pay-to-key-hash and
// pay-to-script-hash outputs commit to.
std::vector<unsigned char> hash160(const std::vector<unsigned char>& data);
