/*
 * Signs one input of a transaction, or says in words why it did not. The checks run from the index
 * to the hash type to a SINGLE without its output, and the index check must come first because
 * later steps use it on the inputs. Then the script code is chosen, the preimage built and hashed,
 * and the digest signed.
 */
#include "bitcoin/input_signing.h"

#include "bitcoin/script_operations.h"
#include "bitcoin/sighash_types.h"
#include "bitcoin/signature_hash.h"


std::optional<CScript> signing_script_code(const CMutableTransaction& tx, std::size_t input, const CScript& locking,
                                           std::uint32_t flags, std::string& problem)
{
    if ((flags & flag_p2sh) != 0 && is_pay_to_script_hash(locking)) {
        // The redeem script is read from the input's own unlocking script, so that must be filled
        // in before signing. `input` must be a valid index here.
        const std::vector<script_operation> ops = script_operations(tx.inputs[input].unlocking_script);
        if (ops.empty() || !ops.back().is_push()) {
            problem = "the output is pay-to-script-hash: the unlocking script must push the redeem script last";
            return std::nullopt;
        }
        return CScript(ops.back().data);
    }
    std::size_t start = 0;
    // Walks operations, not bytes, so a byte inside pushed data is not taken for a separator. If
    // the last separator ends at byte 30 the code starts there; with none it is the whole script.
    for (const script_operation& op : script_operations(locking))
        if (op.opcode == OP_CODESEPARATOR)
            start = op.end;
    return CScript(locking.begin() + static_cast<std::ptrdiff_t>(start), locking.end());
}

signing_outcome sign_input(const CMutableTransaction& tx, const signing_request& request, const private_key& key)
{
    // The temporary lasts until the call returns. To sign several inputs, build one
    // hashed_transaction and use the other overload.
    return sign_input(hashed_transaction(tx), request, key);
}

signing_outcome sign_input(const hashed_transaction& hashed, const signing_request& request, const private_key& key)
{
    const CMutableTransaction& tx = hashed.tx();
    signing_outcome outcome;
    if (request.input >= tx.inputs.size()) {
        outcome.problem = "the transaction has no input " + std::to_string(request.input) +
                          (tx.inputs.empty() ? ": it has none"
                                             : "; its inputs are 0 to " + std::to_string(tx.inputs.size() - 1));
        return outcome;
    }
    if (sighash_name(request.hash_type) == nullptr) {
        outcome.problem = "hash type 0x" + std::string(1, "0123456789abcdef"[request.hash_type >> 4]) +
                          "0123456789abcdef"[request.hash_type & 15] + " is none of the twelve defined ones";
        return outcome;
    }
    const bool forkid = (request.hash_type & SIGHASH_FORKID) != 0 && (request.flags & flag_enable_forkid) != 0;
    // The mask drops the FORKID and ANYONECANPAY bits. With two outputs, input 2 has no partner,
    // as outputs count from 0.
    if ((request.hash_type & 0x1f) == SIGHASH_SINGLE && request.input >= tx.outputs.size() &&
        !request.confirmed_single_without_output) {
        const std::string n = std::to_string(request.input);
        outcome.problem = "input " + n + " has no output " + n +
                          (forkid ? ": a SINGLE signature of it commits to none of the outputs"
                                  : ": a SINGLE signature of it by the original algorithm signs the value 1, which "
                                    "anyone can use again in any transaction");
        // Lets the caller ask the user and call again with confirmed_single_without_output set.
        outcome.needs_confirmation = true;
        return outcome;
    }
    const std::optional<CScript> code =
        signing_script_code(tx, request.input, request.spent.locking_script, request.flags, outcome.problem);
    if (!code)
        return outcome;
    const Hash256 digest = signature_digest(signature_preimage(hashed, {request.input, request.spent.value}, *code,
                                                               request.hash_type, request.flags));
    std::vector<unsigned char> signature = key.sign(digest);
    // The hash type travels as the signature's last byte; verify_ecdsa expects it taken off again.
    signature.push_back(request.hash_type);
    outcome.signature = std::move(signature);
    return outcome;
}
