#include "documents/transaction/transaction_templates.h"

#include "resources/resource_ids.h"

#include <string_view>
#include <vector>

namespace {

// 63 digits, two per byte; the odd last digit is ignored, giving 31 bytes.
std::vector<unsigned char> placeholder(std::string_view digits)
{
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
    return bytes;
}

const std::vector<unsigned char>& key_z()
{
    static const auto z = placeholder("000000000000000000000000000000000000000000000000000000000000000");
    return z;
}

const std::vector<unsigned char>& key_d()
{
    static const auto d = placeholder("0DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD");
    return d;
}

const std::vector<unsigned char>& key_e()
{
    static const auto e = placeholder("0EFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEF");
    return e;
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
                                    .append_push(key_z())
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
