/*
 * Cuts a script into its operations and runs each as a small script on one shared engine. The
 * splitter records offset, size and text for each operation; the stepper uses offset and size to
 * copy the operation's bytes out of the fragment. The first failure ends the run and is kept for
 * the caller to ask about afterwards.
 */
#include "workbench/op_stepper.h"

#include "workbench/opcode_table.h"

#include <tessel/hex.h>
#include <tessel/opcodes.h>

namespace {

std::string op_name(unsigned char opcode)
{
    // Opcodes from 1 up to OP_PUSHDATA1 are themselves the number of bytes to push, so 20 reads
    // "L20".
    if (opcode != OP_0 && opcode < OP_PUSHDATA1)
        return "L" + std::to_string(opcode);
    return opcode_word(static_cast<opcodetype>(opcode));
}

}  // namespace

std::vector<script_op> split_ops(const CScript& script)
{
    std::vector<script_op> ops;
    std::vector<unsigned char> data;
    const unsigned char* pos = script.begin();
    while (pos < script.end()) {
        const unsigned char* const start = pos;
        const auto offset = static_cast<std::size_t>(start - script.begin());
        opcodetype opcode;
        // The name comes from the byte at `start`, and the size takes in the rest of the script,
        // so bytes 05 68 69 become one operation of size 3, "L5 (cut short)".
        if (!next_op(script, pos, opcode, &data)) {
            const std::string name = op_name(*start);
            ops.push_back({offset, static_cast<std::size_t>(script.end() - start), name, name + " (cut short)"});
            break;
        }
        std::string name = op_name(static_cast<unsigned char>(opcode));
        std::string text = name;
        if (opcode != OP_0 && opcode <= OP_PUSHDATA4)
            text += " 0x" + encode_hex(data);
        ops.push_back({offset, static_cast<std::size_t>(pos - start), std::move(name), std::move(text)});
    }
    return ops;
}

script_run_result op_stepper::operator()(script_engine& engine, const CScript& script)
{
    for (const script_op& op : split_ops(script)) {
        // Counted in a member, so numbering carries on into the next fragment, while `op.offset`
        // starts again at 0 there.
        ++step_;
        const auto first = script.begin() + op.offset;
        const script_run_result result = run_(engine, CScript(first, first + op.size));
        if (observe_)
            observe_(step_, op);
        if (!result.ok) {
            failed_ = failed_op{op.name, op.offset, step_};
            return result;
        }
    }
    return {};
}
