/*
 * Turns the user's key text into template_keys, and those into locking and unlocking scripts.
 * read_template_keys does the checking; the builders do none and rely on its limits: at most 16
 * keys for an m-of-n, and a needed count from 1 to the number of keys once there are any. Both
 * halves of a pay-to-script-hash pair build the redeem script through the same function, so they
 * must be given the same keys for the hash to match.
 */
#include "workbench/script_templates.h"

#include "bitcoin/private_key.h"
#include "workbench/script_placeholders.h"

#include <tessel/hex.h>

#include <charconv>
#include <string>

namespace {

using bytes = std::vector<unsigned char>;

constexpr std::size_t max_multisig_keys = 16;  // n is pushed as OP_1 to OP_16
constexpr std::size_t key_hash_size = 20;

bool is_public_key(const bytes& data)
{
    // The length is tested before data[0] is read, so empty data is simply refused. Only length
    // and prefix count here, not whether the point lies on the curve.
    return (data.size() == 33 && (data[0] == 0x02 || data[0] == 0x03)) || (data.size() == 65 && data[0] == 0x04);
}

opcodetype small_number(std::size_t n)
{
    // Needs n from 1 to 16: 1 gives OP_1, and 16 gives OP_1 + 15, which is OP_16.
    return static_cast<opcodetype>(OP_1 + static_cast<int>(n) - 1);
}

bytes script_bytes(const CScript& script)
{
    return {script.begin(), script.end()};
}

// P2PKH's key hash: a given HASH160, a given key's, or the placeholder.
bytes key_hash(const template_keys& keys)
{
    if (keys.keys.empty())
        return key_hash_placeholder();
    const bytes& given = keys.keys.front();
    // Length alone tells the two apart: 20 bytes are taken as the hash itself, while a key of 33
    // or 65 bytes is hashed here.
    return given.size() == key_hash_size ? given : hash160(given);
}

}  // namespace

CScript multisig_script(const template_keys& keys)
{
    CScript script;
    if (keys.keys.empty()) {
        script.append_opcode(OP_2);
        for (int i = 0; i < 3; ++i)
            script.append_push(key_placeholder(i));
        return script.append_opcode(OP_3).append_opcode(OP_CHECKMULTISIG);
    }
    script.append_opcode(small_number(keys.needed));
    for (const bytes& key : keys.keys)
        script.append_push(key);
    return script.append_opcode(small_number(keys.keys.size())).append_opcode(OP_CHECKMULTISIG);
}

CScript locking_template(lock_kind kind, const template_keys& keys)
{
    CScript script;
    switch (kind) {
    case lock_kind::p2pk:
        return script.append_push(keys.keys.empty() ? key_placeholder(0) : keys.keys.front())
            .append_opcode(OP_CHECKSIG);
    case lock_kind::p2pkh:
        return script.append_opcode(OP_DUP)
            .append_opcode(OP_HASH160)
            .append_push(key_hash(keys))
            .append_opcode(OP_EQUALVERIFY)
            .append_opcode(OP_CHECKSIG);
    case lock_kind::multisig:
        return multisig_script(keys);
    case lock_kind::p2sh_multisig:
        return script.append_opcode(OP_HASH160)
            .append_push(hash160(script_bytes(multisig_script(keys))))
            .append_opcode(OP_EQUAL);
    }
    return script;
}

CScript unlocking_template(lock_kind kind, const template_keys& keys)
{
    CScript script;
    // Without keys multisig_script writes a 2-of-3 whatever `needed` holds, so two signatures
    // match it.
    const std::size_t needed = keys.keys.empty() ? 2 : keys.needed;
    switch (kind) {
    case lock_kind::p2pk:
        return script.append_push(signature_placeholder());
    case lock_kind::p2pkh:
        return script.append_push(signature_placeholder()).append_push(key_placeholder(0));
    case lock_kind::multisig:
    case lock_kind::p2sh_multisig:
        // OP_CHECKMULTISIG takes one element more than it uses.
        script.append_opcode(OP_0);
        for (std::size_t i = 0; i < needed; ++i)
            script.append_push(signature_placeholder());
        // The redeem script goes last to end up on top of the stack, where pay-to-script-hash
        // evaluation takes the script to hash and run.
        if (kind == lock_kind::p2sh_multisig)
            script.append_push(script_bytes(multisig_script(keys)));
        return script;
    }
    return script;
}

outcome read_template_keys(lock_kind kind, std::string_view keys_text, std::string_view needed_text,
                           template_keys& keys)
{
    // Filled aside and moved out only at the end, so a failure leaves the caller's `keys`
    // untouched.
    template_keys read;
    const bool multisig = kind == lock_kind::multisig || kind == lock_kind::p2sh_multisig;
    std::size_t start = 0;
    while (start < keys_text.size()) {
        const std::size_t end = keys_text.find_first_of(" \t\r\n,", start);
        const std::string_view word = keys_text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? keys_text.size() : end + 1;
        // Separators in a row, such as a comma and a space, give an empty word between them.
        if (word.empty())
            continue;
        bytes data;
        if (!decode_hex(word, data) ||
            !(is_public_key(data) || (kind == lock_kind::p2pkh && data.size() == key_hash_size)))
            return outcome::failure(
                "Public keys: '" + std::string(word.substr(0, 20)) + (word.size() > 20 ? "...'" : "'") +
                (kind == lock_kind::p2pkh ? " is neither a public key (33 or 65 bytes in hex) nor a HASH160 (20 bytes)"
                                          : " is not a public key (33 or 65 bytes in hex)"));
        read.keys.push_back(std::move(data));
    }
    if (!multisig && read.keys.size() > 1)
        return outcome::failure("Public keys: this template takes one key.");
    if (multisig && read.keys.size() > max_multisig_keys)
        return outcome::failure("Public keys: an m-of-n takes at most 16 keys.");
    if (multisig && !read.keys.empty()) {
        // from_chars skips no blanks and accepts no sign for an unsigned type, and `end` must
        // reach the end of the text. With three keys "2" passes, while "", "0", "4", "+2" and "2x"
        // fail.
        const auto [end, failure] = std::from_chars(needed_text.data(), needed_text.data() + needed_text.size(),
                                                    read.needed);
        if (failure != std::errc() || end != needed_text.data() + needed_text.size() || read.needed == 0 ||
            read.needed > read.keys.size())
            return outcome::failure("Signatures needed: a number from 1 to " + std::to_string(read.keys.size()) +
                                    ", the number of keys.");
    }
    keys = std::move(read);
    return outcome::success();
}
