#include "program/script_element.h"

#include <utility>

script_element::script_element(opcodetype op) : is_data(false), opcode(op) {}

script_element::script_element(std::vector<unsigned char> bytes)
    : is_data(true), opcode(OP_0), data(std::move(bytes))
{
}
