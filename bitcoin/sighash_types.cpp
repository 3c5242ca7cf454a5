/*
 * Maps hash-type bytes to names and lists the choices for signing. Two tables hold the same twelve
 * values under the same names: sighash_name searches one, and signing_choices hands out the other,
 * with descriptions, in its own order. A type added to one has to be added to the other to keep
 * them in step.
 */
#include "bitcoin/sighash_types.h"

#include <array>

namespace {

struct named_hash_type {
    unsigned char value;
    const char* name;
};

// Each value joins a base type of 1 to 3 with 0x40 for FORKID and 0x80 for ANYONECANPAY: 0xc1 is
// 0x80 + 0x40 + 0x01.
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

// The six original types first, then the same with FORKID, whose digest
// also commits to the amount spent.
constexpr std::array<signing_choice, 12> choices = {{
    {"ALL", 0x01, "Signature applies to all inputs and outputs"},
    {"NONE", 0x02, "Signature applies to all inputs, none of the outputs"},
    {"SINGLE", 0x03,
     "Signature applies to all inputs but only the one output with the same index number as the "
     "signed input"},
    {"ALL|ANYONECANPAY", 0x81, "Signature applies to one inputs and all outputs"},
    {"NONE|ANYONECANPAY", 0x82, "Signature applies to one inputs, none of the outputs"},
    {"SINGLE|ANYONECANPAY", 0x83,
     "Signature applies to one input and the output with the same index number"},
    {"ALL|FORKID", 0x41, "As ALL, and the signature commits to the amount the input spends"},
    {"NONE|FORKID", 0x42, "As NONE, and the signature commits to the amount the input spends"},
    {"SINGLE|FORKID", 0x43, "As SINGLE, and the signature commits to the amount the input spends"},
    {"ALL|FORKID|ANYONECANPAY", 0xc1,
     "As ALL|ANYONECANPAY, and the signature commits to the amount the input spends"},
    {"NONE|FORKID|ANYONECANPAY", 0xc2,
     "As NONE|ANYONECANPAY, and the signature commits to the amount the input spends"},
    {"SINGLE|FORKID|ANYONECANPAY", 0xc3,
     "As SINGLE|ANYONECANPAY, and the signature commits to the amount the input spends"},
}};

}  // namespace

const char* sighash_name(unsigned value)
{
    // The whole value must match: 0x00, 0x04 and 0x141 give a null pointer, which callers have to
    // test for before using the name as text.
    for (const auto& entry : hash_type_names)
        if (entry.value == value)
            return entry.name;
    return nullptr;
}

std::span<const signing_choice> signing_choices()
{
    // The table has static storage, so the span stays valid for the whole run.
    return choices;
}
