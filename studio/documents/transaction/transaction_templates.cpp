#include "documents/transaction/transaction_templates.h"

#include "resources/resource_ids.h"

#include <cstddef>
#include <vector>

namespace {

// Stand-ins of the lengths of the data they stand for, so that other tools
// read the scripts as the patterns they are: a recognisable first byte and
// the rest filled with one byte.
constexpr std::size_t key_size = 33;   // a compressed public key
constexpr std::size_t hash_size = 20;  // a public key's HASH160

std::vector<unsigned char> placeholder(unsigned char first, unsigned char fill, std::size_t size)
{
    std::vector<unsigned char> bytes(size, fill);
    bytes.front() = first;
    return bytes;
}

const std::vector<unsigned char>& key_z()
{
    static const auto z = placeholder(0x00, 0x00, key_size);
    return z;
}

const std::vector<unsigned char>& key_d()
{
    static const auto d = placeholder(0x0d, 0xdd, key_size);
    return d;
}

const std::vector<unsigned char>& key_e()
{
    static const auto e = placeholder(0x0e, 0xfe, key_size);
    return e;
}

const std::vector<unsigned char>& hash_z()
{
    static const auto z = placeholder(0x00, 0x00, hash_size);
    return z;
}

// Version 2; one input spending output 0 of the all-zero id with an empty
// script; one output of 123 satoshis.
CMutableTransaction base_transaction(CScript locking_script)
{
    CMutableTransaction tx;
    TransactionInput input;
    input.previous_output.index = 0;
    tx.inputs.push_back(input);
    tx.outputs.push_back({123, std::move(locking_script)});
    return tx;
}

}  // namespace

transaction_template template_for_command(int command_id)
{
    using namespace resource::command;
    switch (command_id) {
    case load_transaction: return transaction_template::empty;
    case create_p2pk: return transaction_template::p2pk;
    case create_multisig: return transaction_template::multisig;
    case create_op_return: return transaction_template::op_return;
    default: return transaction_template::p2pkh;
    }
}

CMutableTransaction make_transaction(transaction_template kind)
{
    switch (kind) {
    case transaction_template::empty:
        return {};
    case transaction_template::p2pk:
        return base_transaction(CScript().append_push(key_z()).append_opcode(OP_CHECKSIG));
    case transaction_template::p2pkh:
        return base_transaction(CScript()
                                    .append_opcode(OP_DUP)
                                    .append_opcode(OP_HASH160)
                                    .append_push(hash_z())
                                    .append_opcode(OP_EQUALVERIFY)
                                    .append_opcode(OP_CHECKSIG));
    case transaction_template::multisig:
        return base_transaction(CScript()
                                    .append_opcode(OP_2)
                                    .append_push(key_z())
                                    .append_push(key_d())
                                    .append_push(key_e())
                                    .append_opcode(OP_3)
                                    .append_opcode(OP_CHECKMULTISIG));
    case transaction_template::op_return:
        return base_transaction(CScript().append_opcode(OP_RETURN));
    }
    return {};
}
