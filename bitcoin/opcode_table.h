#pragma once

#include "script/opcodes.h"

#include <map>
#include <string>

// The names the script text notation accepts, each mapped to its opcode:
// every opcode of the opcode table but OP_0 and OP_INVALIDOPCODE, under the
// "OP_" form of its printed name and its short form ("OP_DUP" and "DUP",
// "OP_1" and "1", "OP_-1" and "-1").
// Built once per process; lookups are case-sensitive. Script colouring uses
// the same keys as its keyword list.
const std::map<std::string, opcodetype>& opcode_table();
