#pragma once

#include <tessel/script.h>

#include <cstddef>
#include <vector>

// Stand-ins that transaction templates write where a signature, a public
// key or a key hash goes, each of the length of what it stands for, so that
// any tool reads the script as the pattern it is: a recognisable first byte
// and the rest one filler byte. Signing replaces them.

using placeholder_bytes = std::vector<unsigned char>;

// 72 bytes, the length of most signatures with their hash-type byte: 0x30
// (a DER sequence) and zeros.
const placeholder_bytes& signature_placeholder();
// Three distinct 33-byte public keys, for up to three keys in one script.
const placeholder_bytes& key_placeholder(int n);
// 20 zero bytes, a key's HASH160.
const placeholder_bytes& key_hash_placeholder();

bool is_signature_placeholder(const std::vector<unsigned char>& data);
bool is_key_placeholder(const std::vector<unsigned char>& data);

// How many signature placeholders `script` pushes: an m-of-n input waits
// for as many more signatures.
std::size_t signature_placeholders_in(const CScript& script);
