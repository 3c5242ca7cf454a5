#pragma once

#include <tessel/script_error.h>
#include <tessel/tessel_api.h>

#include <cstdint>
#include <vector>

// Checks a signature element (DER signature plus hash-type byte) against the
// encoding flags. On failure stores the reason in *error (when not null) and
// returns false; on success leaves *error untouched. Never throws.
TESSEL_API bool CheckSignatureEncoding(const std::vector<unsigned char>& signature,
                                       std::uint32_t flags, ScriptError_t* error);

// The public-key counterpart; internal to the interpreter.
bool check_pubkey_encoding(const std::vector<unsigned char>& pubkey, std::uint32_t flags,
                           ScriptError_t* error);

// Strict DER as BIP 66 defines it, on the whole element including the
// hash-type byte.
bool is_strict_der_signature(const std::vector<unsigned char>& signature);
