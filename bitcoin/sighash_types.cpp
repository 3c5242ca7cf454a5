#include "bitcoin/sighash_types.h"

#include <array>

namespace {

struct named_hash_type {
    unsigned char value;
    const char* name;
};

constexpr std::array<named_hash_type, 12> hash_type_names = {{
    {0x01, "ALL"},
    {0x81, "ALL|ANYONECANPAY"},
    {0x41, "ALL|FORKID"},
    {0xc1, "ALL|FORKID|ANYONECANPAY"},
    {0x02, "NONE"},
    {0x82, "NONE|ANYONECANPAY"},
    {0x42, "NONE|FORKID"},
    {0xc2, "NONE|FORKID|ANYONECANPAY"},
    {0x03, "SINGLE"},
    {0x83, "SINGLE|ANYONECANPAY"},
    {0x43, "SINGLE|FORKID"},
    {0xc3, "SINGLE|FORKID|ANYONECANPAY"},
}};

constexpr std::array<signing_choice, 6> choices = {{
    {"ALL", 0x01, "Signature applies to all inputs and outputs"},
    {"NONE", 0x02, "Signature applies to all inputs, none of the outputs"},
    {"SINGLE", 0x03,
     "Signature applies to all inputs but only the one output with the same index number as the "
     "signed input"},
    {"ALL|ANYONECANPAY", 0x81, "Signature applies to one inputs and all outputs"},
    {"NONE|ANYONECANPAY", 0x82, "Signature applies to one inputs, none of the outputs"},
    {"SINGLE|ANYONECANPAY", 0x83,
     "Signature applies to one input and the output with the same index number"},
}};

}  // namespace

const char* sighash_name(unsigned value)
{
    for (const auto& entry : hash_type_names)
        if (entry.value == value)
            return entry.name;
    return nullptr;
}

std::span<const signing_choice> signing_choices()
{
    return choices;
}
