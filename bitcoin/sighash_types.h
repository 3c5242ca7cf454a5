#pragma once

#include <tessel/sighash.h>

#include <span>

// The name of one of the twelve defined hash-type bytes ("ALL",
// "NONE|FORKID|ANYONECANPAY", ...), or null for any other value. Script
// printing shows it in brackets after a pushed signature.
const char* sighash_name(unsigned value);

// One entry of the signing dialog's hash-type list.
struct signing_choice {
    const char* name;
    unsigned char value;
    const char* description;
};

// The twelve choices in the order the dialog lists them: the six original
// types, then their FORKID variants; static storage.
std::span<const signing_choice> signing_choices();
