/*
 * Builds the transaction a new document starts with. A menu command picks a template, the template
 * gives the kind of lock, if it has one, and that kind with the given keys yields both scripts of
 * the transaction.
 */
#include "documents/transaction/transaction_templates.h"

#include "resources/resource_ids.h"

namespace {

// Version 2; one input spending output 0 of the all-zero id; one output of
// 123 satoshis.
CMutableTransaction base_transaction(CScript unlocking_script, CScript locking_script)
{
    CMutableTransaction tx;
    TransactionInput input;
    // The id is left as a new TransactionInput has it; only index and script are set here.
    input.previous_output.index = 0;
    input.unlocking_script = std::move(unlocking_script);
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
    case create_p2sh: return transaction_template::p2sh_multisig;
    case create_op_return: return transaction_template::op_return;
    default: return transaction_template::p2pkh;
    }
}

std::optional<lock_kind> template_lock_kind(transaction_template kind)
{
    switch (kind) {
    case transaction_template::p2pk: return lock_kind::p2pk;
    case transaction_template::p2pkh: return lock_kind::p2pkh;
    case transaction_template::multisig: return lock_kind::multisig;
    case transaction_template::p2sh_multisig: return lock_kind::p2sh_multisig;
    case transaction_template::empty:
    case transaction_template::op_return: return std::nullopt;
    }
    // Every template has a case above; only a value outside the enumeration gets here.
    return std::nullopt;
}

CMutableTransaction make_transaction(transaction_template kind, const template_keys& keys)
{
    if (kind == transaction_template::empty)
        return {};
    if (kind == transaction_template::op_return)
        return base_transaction(CScript(), CScript().append_opcode(OP_RETURN));
    // The dereference holds because the two templates without a lock have returned above; another
    // keyless template must be handled before this line.
    const lock_kind lock = *template_lock_kind(kind);
    return base_transaction(unlocking_template(lock, keys), locking_template(lock, keys));
}
