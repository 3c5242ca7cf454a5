/*
 * Splits a script into operations with their byte ranges, and recognizes the pay-to-key-hash shape
 * from that list.
 */
#include "bitcoin/script_operations.h"

std::vector<script_operation> script_operations(const CScript& script)
{
    std::vector<script_operation> ops;
    const unsigned char* pos = script.begin();
    while (pos < script.end()) {
        script_operation op;
        op.begin = static_cast<std::size_t>(pos - script.begin());
        // next_op moves `pos` past the opcode and its data, so op.end is read after it; an
        // unreadable operation is dropped, not stored half filled.
        if (!next_op(script, pos, op.opcode, &op.data))
            break;
        op.end = static_cast<std::size_t>(pos - script.begin());
        ops.push_back(std::move(op));
    }
    return ops;
}

bool is_pay_to_key_hash(const CScript& script)
{
    const std::vector<script_operation> ops = script_operations(script);
    return ops.size() == 5 && ops[0].opcode == OP_DUP && ops[1].opcode == OP_HASH160 && ops[2].is_push() &&
           ops[2].data.size() == 20 && ops[3].opcode == OP_EQUALVERIFY && ops[4].opcode == OP_CHECKSIG;
}
