#pragma once

#include "bitcoin/signature_hash.h"
#include "bitcoin/spend_file.h"
#include "bitcoin/transaction_signature_checker.h"

// What running a spend tied to a transaction needs, owned together: the
// transaction, its shared hashes, and the checker of the spend's input.
// Neither copied nor moved: the checker refers to the rest.
// REQUIRES: tie.input < tx.inputs.size() (read_spend_transaction checks it).
class tied_spend {
public:
    tied_spend(CMutableTransaction tx, const spend_transaction& tie,
               transaction_signature_checker::observer observe = {})
        : tx_(std::move(tx)), hashed_(tx_), checker_(hashed_, {tie.input, tie.amount}, std::move(observe)) {}
    tied_spend(const tied_spend&) = delete;
    tied_spend& operator=(const tied_spend&) = delete;

    const BaseSignatureChecker& checker() const { return checker_; }

private:
    CMutableTransaction tx_;
    hashed_transaction hashed_;
    transaction_signature_checker checker_;
};
