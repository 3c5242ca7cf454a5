#pragma once

#include "bitcoin/signature_hash.h"
#include "bitcoin/transaction_signature_checker.h"

// What checking the signatures of one input needs, owned together: the
// transaction, its shared hashes, and the checker of the input. Neither
// copied nor moved: the checker refers to the rest.
// REQUIRES: input.index < tx.inputs.size().
class checked_transaction {
public:
    checked_transaction(CMutableTransaction tx, signed_input input,
                        transaction_signature_checker::observer observe = {})
        : tx_(std::move(tx)), hashed_(tx_), checker_(hashed_, input, std::move(observe))
    {
    }
    checked_transaction(const checked_transaction&) = delete;
    checked_transaction& operator=(const checked_transaction&) = delete;

    const BaseSignatureChecker& checker() const { return checker_; }

private:
    CMutableTransaction tx_;
    hashed_transaction hashed_;
    transaction_signature_checker checker_;
};
