/*
 * Recognizes a coinbase and computes a transaction's id, serializing it anew on each call so edits
 * always show.
 */
#include "bitcoin/transaction.h"

#include "bitcoin/transaction_wire.h"

bool is_coinbase(const CMutableTransaction& tx)
{
    return tx.inputs.size() == 1 && tx.inputs[0].previous_output.is_null();
}

Hash256 transaction_id(const CMutableTransaction& tx)
{
    std::vector<unsigned char> wire;
    serialize_transaction(tx, wire);
    return double_sha256(wire.data(), wire.size());
}
