#pragma once

#include "script/opcodes.h"

#include <map>
#include <string>

// The names the script text notation accepts, each mapped to its opcode:
// every named opcode from OP_PUSHDATA1 to OP_NOP10 under its "OP_" form and
// its short form ("OP_DUP" and "DUP", "OP_1" and "1", "OP_-1" and "-1").
// Built once per process; lookups are case-sensitive. Script colouring uses
// the same keys as its keyword list.
const std::map<std::string, opcodetype>& opcode_table();
