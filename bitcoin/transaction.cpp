#include "bitcoin/transaction.h"

#include "bitcoin/transaction_wire.h"
#include "crypto/sha256.h"

bool is_coinbase(const CMutableTransaction& tx)
{
    return tx.inputs.size() == 1 && tx.inputs[0].previous_output.is_null();
}

Hash256 transaction_id(const CMutableTransaction& tx)
{
    std::vector<unsigned char> wire;
    serialize_transaction(tx, wire);
    unsigned char first[sha256::output_size];
    sha256().write(wire.data(), wire.size()).finalize(first);
    Hash256 id;
    sha256().write(first, sizeof first).finalize(id.bytes.data());
    return id;
}
