#pragma once

#include <tessel/script.h>

#include <cstddef>
#include <vector>

// A script's operations with where each stands and the data it pushes, for
// code that reads a script's shape (signing, putting a signature in place).
struct script_operation {
    std::size_t begin;  // offset of the opcode
    std::size_t end;    // offset after its data
    opcodetype opcode;
    std::vector<unsigned char> data;

    bool is_push() const { return opcode <= OP_PUSHDATA4; }
};

// The operations of `script` up to the first that cannot be read.
std::vector<script_operation> script_operations(const CScript& script);

// OP_DUP OP_HASH160 <20 bytes> OP_EQUALVERIFY OP_CHECKSIG.
bool is_pay_to_key_hash(const CScript& script);
