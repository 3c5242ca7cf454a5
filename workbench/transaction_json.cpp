#include "workbench/transaction_json.h"

#include "bitcoin/money.h"
#include "bitcoin/transaction_wire.h"
#include "workbench/script_text.h"

#include <tessel/hex.h>

#include <univalue.h>

namespace {

// UniValue 1.1.1 inserts only by copying, which for a large transaction
// copies every input and output object twice over. These insert a null
// placeholder and move the built value into it; the const_cast is sound
// because the container itself is not const.
void push_moved(UniValue& array, UniValue&& value)
{
    array.push_back(UniValue());
    const_cast<UniValue&>(array[array.size() - 1]) = std::move(value);
}

void push_kv_moved(UniValue& object, const std::string& key, UniValue&& value)
{
    object.pushKV(key, UniValue());
    const_cast<UniValue&>(object[object.size() - 1]) = std::move(value);
}

// UniValue's own integer constructors format through a string stream and
// re-validate the text, a large share of the time for a big transaction.
UniValue json_integer(std::uint64_t n)
{
    return UniValue(UniValue::VNUM, std::to_string(n));
}

std::string script_hex(const CScript& script)
{
    return encode_hex(script.data(), script.size());
}

UniValue script_json(const CScript& script, bool decode_signatures)
{
    UniValue o(UniValue::VOBJ);
    o.reserve(2);
    o.pushKV("asm", script_to_text(script, decode_signatures));
    o.pushKV("hex", script_hex(script));
    return o;
}

UniValue input_json(const TransactionInput& input, bool coinbase)
{
    UniValue o(UniValue::VOBJ);
    o.reserve(4);
    if (coinbase) {
        o.pushKV("coinbase", script_hex(input.unlocking_script));
    } else {
        o.pushKV("txid", hash_to_hex(input.previous_output.txid));
        o.pushKV("vout", json_integer(input.previous_output.index));
        push_kv_moved(o, "scriptSig", script_json(input.unlocking_script, true));
    }
    o.pushKV("sequence", json_integer(input.sequence));
    return o;
}

UniValue output_json(const TransactionOutput& output, std::size_t n)
{
    UniValue o(UniValue::VOBJ);
    o.reserve(3);
    o.pushKV("value", amount_to_json(output.value));
    o.pushKV("n", json_integer(n));
    push_kv_moved(o, "scriptPubKey", script_json(output.locking_script, false));
    return o;
}

}  // namespace

UniValue transaction_to_json(const CMutableTransaction& tx)
{
    const std::string id = hash_to_hex(transaction_id(tx));
    UniValue o(UniValue::VOBJ);
    o.reserve(7);
    o.pushKV("txid", id);
    o.pushKV("hash", id);
    o.pushKV("size", serialized_size(tx));
    o.pushKV("version", std::int64_t{tx.version});
    o.pushKV("locktime", std::uint64_t{tx.lock_time});

    const bool coinbase = is_coinbase(tx);
    UniValue vin(UniValue::VARR);
    vin.reserve(tx.inputs.size());
    for (const auto& input : tx.inputs)
        push_moved(vin, input_json(input, coinbase));
    push_kv_moved(o, "vin", std::move(vin));

    UniValue vout(UniValue::VARR);
    vout.reserve(tx.outputs.size());
    for (std::size_t n = 0; n < tx.outputs.size(); ++n)
        push_moved(vout, output_json(tx.outputs[n], n));
    push_kv_moved(o, "vout", std::move(vout));
    return o;
}

transaction_copy copy_transaction(const CMutableTransaction& tx, copy_format format)
{
    return {transaction_to_json(tx).write(), encode_transaction_hex(tx), format};
}
