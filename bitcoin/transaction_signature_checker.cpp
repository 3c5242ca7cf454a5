/*
 * Answers a running script's questions about one input of a transaction: whether a signature
 * verifies and whether a lock time and a relative lock time hold. The checks read the transaction
 * through tx_ and the input's place through input_ and change neither, so they need no fixed
 * order. Signature checks are also reported to observe_, and describe_signature_check turns such a
 * report into one line of text.
 */
#include "bitcoin/transaction_signature_checker.h"

#include "bitcoin/ecdsa_verify.h"
#include "bitcoin/sighash_types.h"

#include <tessel/hex.h>

#include <span>

namespace {

constexpr std::uint32_t sequence_final = 0xFFFFFFFF;
constexpr std::int64_t sequence_disable_flag = std::int64_t{1} << 31;
constexpr std::int64_t sequence_type_flag = std::int64_t{1} << 22;  // set: time in units of 512 s
constexpr std::int64_t sequence_mask = 0x0000FFFF;

// Both below the threshold or both at or above it.
bool same_kind(std::int64_t a, std::int64_t b, std::int64_t threshold)
{
    return (a < threshold) == (b < threshold);
}

}  // namespace

bool transaction_signature_checker::check_signature(const std::vector<unsigned char>& signature,
                                                    const std::vector<unsigned char>& pubkey,
                                                    const CScript& script_code, std::uint32_t flags) const
{
    // back() needs a last byte, so an empty signature fails here, before anything is hashed and
    // without a report to observe_.
    if (signature.empty())
        return false;
    const unsigned hash_type = signature.back();
    const auto preimage = signature_preimage(tx_, input_, script_code, hash_type, flags);
    const Hash256 digest = signature_digest(preimage);
    const std::span<const unsigned char> der(signature.data(), signature.size() - 1);
    const bool verified = verify_ecdsa(der, pubkey, digest);
    // Failed verifications are reported too. The record points at the local preimage, so an
    // observer that keeps it must copy it.
    if (observe_)
        observe_({hash_type, digest, &preimage, &pubkey, verified});
    return verified;
}

bool transaction_signature_checker::check_lock_time(const CScriptNum& lock_time) const
{
    const CMutableTransaction& tx = tx_.tx();
    const std::int64_t wanted = lock_time.value();
    const std::int64_t tx_lock_time = tx.lock_time;
    if (!same_kind(wanted, tx_lock_time, lock_time_threshold) || wanted > tx_lock_time)
        return false;
    // A final input would let the transaction in whatever its lock time.
    return tx.inputs[input_.index].sequence != sequence_final;
}

bool transaction_signature_checker::check_sequence(const CScriptNum& sequence) const
{
    const CMutableTransaction& tx = tx_.tx();
    const std::int64_t input_sequence = tx.inputs[input_.index].sequence;
    // The cast makes a negative version large: -1 counts as 0xFFFFFFFF and passes.
    if (static_cast<std::uint32_t>(tx.version) < 2 || (input_sequence & sequence_disable_flag) != 0)
        return false;
    const std::int64_t mask = sequence_type_flag | sequence_mask;
    const std::int64_t have = input_sequence & mask;
    const std::int64_t wanted = sequence.value() & mask;
    // Masking leaves at most 0x40FFFF, so a value at or above 0x400000 is exactly one with the
    // type bit set. An input of 0x00400010 admits a wanted 0x0040000A, but not a plain 10, which
    // counts blocks.
    return same_kind(wanted, have, sequence_type_flag) && wanted <= have;
}

std::string hash_type_text(unsigned hash_type)
{
    const char* name = sighash_name(hash_type);
    return std::string(name != nullptr ? name : "undefined") + " (0x" +
           encode_hex(std::vector<unsigned char>{static_cast<unsigned char>(hash_type)}) + ")";
}

std::string describe_signature_check(const signature_check& check)
{
    return "hash type " + hash_type_text(check.hash_type) + ", digest " + hash_to_hex(check.digest) +
           ", public key " + encode_hex(*check.pubkey);
}
