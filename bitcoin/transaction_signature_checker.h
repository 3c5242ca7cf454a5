#pragma once

#include "bitcoin/signature_hash.h"

#include <tessel/signature_checker.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One signature check as it happened, for a trace.
struct signature_check {
    unsigned hash_type = 0;  // the signature's last byte
    Hash256 digest;
    const std::optional<std::vector<unsigned char>>* preimage = nullptr;  // valid during the call only
    const std::vector<unsigned char>* pubkey = nullptr;                   // valid during the call only
    bool verified = false;
};

// The check's hash type by name and byte: "ALL|FORKID (0x41)".
std::string hash_type_text(unsigned hash_type);

// What a check checked, as the tool's trace and the studio's information
// line show it: "hash type ALL|FORKID (0x41), digest ..., public key ...".
std::string describe_signature_check(const signature_check& check);

// Answers the interpreter's questions about one input of a real
// transaction: signatures are hashed by signature_preimage and verified with
// verify_ecdsa; lock times and sequences are held to the transaction's.
// Refers to `tx`, which must outlive the checker.
// REQUIRES: input.index < tx.tx().inputs.size().
class transaction_signature_checker : public BaseSignatureChecker {
public:
    using observer = std::function<void(const signature_check&)>;

    transaction_signature_checker(const hashed_transaction& tx, signed_input input, observer observe = {})
        : tx_(tx), input_(input), observe_(std::move(observe)) {}

    bool check_signature(const std::vector<unsigned char>& signature, const std::vector<unsigned char>& pubkey,
                         const CScript& script_code, std::uint32_t flags) const override;
    // Same kind as the transaction's lock time (block height or time), not
    // above it, and the input not final.
    bool check_lock_time(const CScriptNum& lock_time) const override;
    // A version 2 transaction or later, the input's relative lock enabled,
    // same kind (blocks or time) and, in the 16 bits that count, not above.
    bool check_sequence(const CScriptNum& sequence) const override;

private:
    const hashed_transaction& tx_;
    signed_input input_;
    observer observe_;
};
