#pragma once

#include <tessel/opcodes.h>

#include <map>
#include <string>

// The names the script text notation accepts, each mapped to its opcode:
// every opcode of the opcode table but OP_INVALIDOPCODE under its printed
// name and its enum name, and every alias, each in its "OP_" form and its
// short form ("OP_DUP" and "DUP", "OP_-1", "-1", "OP_1NEGATE" and "1NEGATE",
// "OP_TRUE" and "TRUE"). Built once per process; lookups are case-sensitive.
// Script colouring uses the same keys as its keyword list.
const std::map<std::string, opcodetype>& opcode_table();

// An opcode as the one word that names it: its printed name, with "OP_"
// before the numbers ("OP_0", "OP_-1", "OP_16").
std::string opcode_word(opcodetype opcode);
