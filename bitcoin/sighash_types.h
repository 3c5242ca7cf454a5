#pragma once

#include <span>

// The last byte of a transaction signature: a base type that says which
// outputs the signature covers, plus two modifier bits.
enum sighash_type : unsigned char {
    SIGHASH_ALL = 0x01,
    SIGHASH_NONE = 0x02,
    SIGHASH_SINGLE = 0x03,
    SIGHASH_FORKID = 0x40,
    SIGHASH_ANYONECANPAY = 0x80,
};

// The name of one of the twelve defined hash-type bytes ("ALL",
// "NONE|FORKID|ANYONECANPAY", ...), or null for any other value. Script
// printing shows it in brackets after a pushed signature.
const char* sighash_name(unsigned value);

// One entry of the signing dialog's hash-type list. The dialog offers no
// FORKID variant.
struct signing_choice {
    const char* name;
    unsigned char value;
    const char* description;
};

// The six choices in the order the dialog lists them; static storage.
std::span<const signing_choice> signing_choices();
