/*
 * Builds the bytes a transaction signature commits to and hashes them. signature_preimage picks
 * between two layouts: the FORKID one mostly joins hashes, three of them computed once in the
 * hashed_transaction constructor, while the original one writes out a trimmed copy of the whole
 * transaction for each signature. signature_digest then reduces the preimage to the final hash. An
 * absent preimage is a valid outcome with a digest of its own, so the two calls belong together.
 */
#include "bitcoin/signature_hash.h"

#include "bitcoin/data_stream.h"
#include "bitcoin/transaction_wire.h"

#include <tessel/script_flags.h>
#include <tessel/sighash.h>

namespace {

// Keeps the low five bits, which drops the FORKID (0x40) and ANYONECANPAY (0x80) bits: hash type
// 0xC3 gives 3, SINGLE.
constexpr std::uint32_t base_type_mask = 0x1f;

Hash256 hash_of(const std::vector<unsigned char>& bytes)
{
    return double_sha256(bytes.data(), bytes.size());
}

forkid_hashes compute_forkid_hashes(const CMutableTransaction& tx)
{
    std::vector<unsigned char> prevouts, sequences, outputs;
    // An outpoint takes 36 bytes, a 32-byte id and a 4-byte index.
    prevouts.reserve(36 * tx.inputs.size());
    sequences.reserve(4 * tx.inputs.size());
    for (const auto& input : tx.inputs) {
        serialize_output_reference(input.previous_output, prevouts);
        serialize_integer(input.sequence, 4, sequences);
    }
    for (const auto& output : tx.outputs)
        serialize_output(output, outputs);
    // The order must match the fields of forkid_hashes: all three have the same type, so a swap
    // would compile and change the digests.
    return {hash_of(prevouts), hash_of(sequences), hash_of(outputs)};
}

void append_hash(const Hash256& hash, std::vector<unsigned char>& out)
{
    out.insert(out.end(), hash.bytes.begin(), hash.bytes.end());
}

std::vector<unsigned char> forkid_preimage(const hashed_transaction& hashed, const signed_input& signed_in,
                                           const CScript& script_code, std::uint32_t hash_type)
{
    const CMutableTransaction& tx = hashed.tx();
    const TransactionInput& input = tx.inputs[signed_in.index];
    const std::uint32_t base = hash_type & base_type_mask;
    const bool anyone_can_pay = (hash_type & SIGHASH_ANYONECANPAY) != 0;
    // Values that are neither SINGLE nor NONE count as ALL, undefined ones such as 0 or 4
    // included.
    const bool all_outputs = base != SIGHASH_SINGLE && base != SIGHASH_NONE;

    Hash256 outputs;  // zero unless the hash type covers outputs
    if (all_outputs) {
        outputs = hashed.hashes().outputs;
    } else if (base == SIGHASH_SINGLE && signed_in.index < tx.outputs.size()) {
        // SINGLE covers just the output with the input's index. Without such an output the hash
        // stays zero and a preimage is still built, unlike in original_preimage.
        std::vector<unsigned char> output;
        serialize_output(tx.outputs[signed_in.index], output);
        outputs = hash_of(output);
    }

    std::vector<unsigned char> out;
    out.reserve(4 + 32 + 32 + 36 + 9 + script_code.size() + 8 + 4 + 32 + 4 + 4);
    serialize_integer(static_cast<std::uint32_t>(tx.version), 4, out);
    append_hash(anyone_can_pay ? Hash256{} : hashed.hashes().prevouts, out);
    // The shared sequence hash covers every input, so it is replaced by zero as soon as the type
    // leaves other inputs open. The signed input's own sequence is still written below.
    append_hash(anyone_can_pay || !all_outputs ? Hash256{} : hashed.hashes().sequences, out);
    serialize_output_reference(input.previous_output, out);
    serialize_script(script_code, out);
    serialize_integer(static_cast<std::uint64_t>(signed_in.amount), 8, out);
    serialize_integer(input.sequence, 4, out);
    append_hash(outputs, out);
    serialize_integer(tx.lock_time, 4, out);
    // The full 32 bits go in, not just the masked base type, so types treated alike above still
    // give different digests.
    serialize_integer(hash_type, 4, out);
    return out;
}

// The script code as the original algorithm hashes it: without its
// OP_CODESEPARATORs. The length field counts every other byte even when a
// push runs past the end, and the bytes then stop where reading stopped:
// the same bytes as every node hashes for such a script.
void append_original_script_code(const CScript& script_code, std::vector<unsigned char>& out)
{
    const unsigned char* pos = script_code.begin();
    std::size_t separators = 0;
    opcodetype opcode;
    // This first pass has to finish before any byte is copied, because the length precedes the
    // script.
    while (next_op(script_code, pos, opcode))
        separators += opcode == OP_CODESEPARATOR ? 1 : 0;
    WriteCompactSize(out, script_code.size() - separators);

    pos = script_code.begin();
    const unsigned char* copied = pos;
    while (next_op(script_code, pos, opcode)) {
        if (opcode == OP_CODESEPARATOR) {
            // The opcode is one byte and pos is already past it, so pos - 1 leaves it out. For 51
            // AB 52 this copies 51, the last insert below copies 52, and the length written is 2.
            out.insert(out.end(), copied, pos - 1);
            copied = pos;
        }
    }
    out.insert(out.end(), copied, pos);
}

// The transaction as the signature sees it: only the signed input carries a
// script, and the hash type decides which inputs, sequences and outputs
// remain.
std::optional<std::vector<unsigned char>> original_preimage(const CMutableTransaction& tx,
                                                            const signed_input& signed_in,
                                                            const CScript& script_code, std::uint32_t hash_type)
{
    const std::size_t index = signed_in.index;
    const std::uint32_t base = hash_type & base_type_mask;
    // Must precede the output loop, which for SINGLE reads tx.outputs[index].
    if (base == SIGHASH_SINGLE && index >= tx.outputs.size())
        return std::nullopt;
    const bool anyone_can_pay = (hash_type & SIGHASH_ANYONECANPAY) != 0;
    const bool other_sequences = base != SIGHASH_SINGLE && base != SIGHASH_NONE;

    std::vector<unsigned char> out;
    out.reserve(serialized_size(tx) + script_code.size() + 4);
    serialize_integer(static_cast<std::uint32_t>(tx.version), 4, out);
    WriteCompactSize(out, anyone_can_pay ? 1 : tx.inputs.size());
    for (std::size_t i = 0; i < tx.inputs.size(); ++i) {
        if (anyone_can_pay && i != index)
            continue;
        const TransactionInput& input = tx.inputs[i];
        serialize_output_reference(input.previous_output, out);
        if (i == index)
            append_original_script_code(script_code, out);
        else
            WriteCompactSize(out, 0);
        // With NONE and SINGLE the other inputs' sequences are written as 0, so changing them
        // leaves the signature valid.
        serialize_integer(i == index || other_sequences ? input.sequence : 0, 4, out);
    }
    // SINGLE on input 2 of a transaction with five outputs writes three: two blank ones, then
    // output 2.
    const std::size_t outputs = base == SIGHASH_NONE ? 0 : base == SIGHASH_SINGLE ? index + 1 : tx.outputs.size();
    WriteCompactSize(out, outputs);
    for (std::size_t i = 0; i < outputs; ++i) {
        // SINGLE keeps the outputs before the signed input's as blank ones.
        if (base == SIGHASH_SINGLE && i != index)
            serialize_output(TransactionOutput{-1, CScript()}, out);
        else
            serialize_output(tx.outputs[i], out);
    }
    serialize_integer(tx.lock_time, 4, out);
    serialize_integer(hash_type, 4, out);
    return out;
}

}  // namespace

// The hashes are a snapshot, while original_preimage reads the fields live. After an edit to the
// transaction the FORKID digests would still use the old hashes.
hashed_transaction::hashed_transaction(const CMutableTransaction& tx) : tx_(tx), hashes_(compute_forkid_hashes(tx)) {}

std::optional<std::vector<unsigned char>> signature_preimage(const hashed_transaction& tx, const signed_input& input,
                                                             const CScript& script_code, std::uint32_t hash_type,
                                                             std::uint32_t flags)
{
    // Both the bit and the flag are needed. Without the flag a type carrying the bit takes the
    // original path, where the mask ignores the bit but the preimage still ends with it.
    if ((hash_type & SIGHASH_FORKID) != 0 && (flags & flag_enable_forkid) != 0)
        return forkid_preimage(tx, input, script_code, hash_type);
    return original_preimage(tx.tx(), input, script_code, hash_type);
}

Hash256 signature_digest(const std::optional<std::vector<unsigned char>>& preimage)
{
    if (preimage)
        return hash_of(*preimage);
    Hash256 one;
    one.bytes[0] = 1;
    return one;
}
