/*
 * Turns a transaction into a JSON object and into the pair of texts a copy carries.
 * transaction_to_json() fills in the fields of the whole transaction, then walks the inputs and
 * outputs in their own order, handing each to a helper that builds its object. The helpers share
 * no state. A child must be complete before it is pushed, as later changes to it would not reach
 * the parent.
 */
#include "bitcoin/transaction_json.h"

#include "bitcoin/hex.h"
#include "bitcoin/money.h"
#include "bitcoin/script_text.h"
#include "bitcoin/transaction_wire.h"

#include <univalue.h>

namespace {

std::string script_hex(const CScript& script)
{
    return encode_hex(script.data(), script.size());
}

UniValue script_json(const CScript& script, bool decode_signatures)
{
    UniValue o(UniValue::VOBJ);
    o.pushKV("asm", script_to_text(script, decode_signatures));
    o.pushKV("hex", script_hex(script));
    return o;
}

UniValue input_json(const TransactionInput& input, bool coinbase)
{
    UniValue o(UniValue::VOBJ);
    // A coinbase input spends no earlier output, so its script is given as raw hex in place of
    // txid, vout and scriptSig.
    if (coinbase) {
        o.pushKV("coinbase", script_hex(input.unlocking_script));
    } else {
        o.pushKV("txid", hash_to_hex(input.previous_output.txid));
        // The braces make a narrowing conversion a compile error.
        o.pushKV("vout", std::uint64_t{input.previous_output.index});
        o.pushKV("scriptSig", script_json(input.unlocking_script, true));
    }
    o.pushKV("sequence", std::uint64_t{input.sequence});
    return o;
}

UniValue output_json(const TransactionOutput& output, std::size_t n)
{
    UniValue o(UniValue::VOBJ);
    o.pushKV("value", amount_to_json(output.value));
    o.pushKV("n", std::uint64_t{n});
    o.pushKV("scriptPubKey", script_json(output.locking_script, false));
    return o;
}

}  // namespace

UniValue transaction_to_json(const CMutableTransaction& tx)
{
    const std::string id = hash_to_hex(transaction_id(tx));
    UniValue o(UniValue::VOBJ);
    o.pushKV("txid", id);
    o.pushKV("hash", id);
    o.pushKV("size", serialized_size(tx));
    o.pushKV("version", std::int64_t{tx.version});
    o.pushKV("locktime", std::uint64_t{tx.lock_time});

    const bool coinbase = is_coinbase(tx);
    UniValue vin(UniValue::VARR);
    vin.reserve(tx.inputs.size());
    for (const auto& input : tx.inputs)
        vin.push_back(input_json(input, coinbase));
    o.pushKV("vin", vin);

    UniValue vout(UniValue::VARR);
    vout.reserve(tx.outputs.size());
    for (std::size_t n = 0; n < tx.outputs.size(); ++n)
        vout.push_back(output_json(tx.outputs[n], n));
    o.pushKV("vout", vout);
    return o;
}

transaction_copy copy_transaction(const CMutableTransaction& tx, copy_format format)
{
    // write() without an indent gives the JSON on a single line.
    return {transaction_to_json(tx).write(), encode_transaction_hex(tx), format};
}
