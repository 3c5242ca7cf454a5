#pragma once

#include "editor/syntax_colourer.h"

#include <memory>

// Script text: comments green, every opcode name (with and without "OP_")
// blue. Built once per process.
std::shared_ptr<const syntax_colourer> script_colourer();
