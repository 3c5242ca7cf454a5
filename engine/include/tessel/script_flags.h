#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Verification flags of EvalScript and the encoding checks.
enum script_flags : std::uint32_t {
    flag_none = 0,
    flag_p2sh = 0x1,                  // part of the default set; not tested
    flag_strict_encoding = 0x2,       // defined hash types, well-formed keys
    flag_der_signatures = 0x4,        // strict DER signatures
    flag_low_s = 0x8,                 // strict DER with a low S value
    flag_null_dummy = 0x10,           // CHECKMULTISIG's extra element must be empty
    flag_sig_push_only = 0x20,        // unlocking scripts may only push (input verification)
    flag_minimal_data = 0x40,         // shortest pushes, minimal numbers
    flag_discourage_nops = 0x80,      // upgradable NOPs fail
    flag_check_locktime = 0x200,      // OP_CHECKLOCKTIMEVERIFY is active
    flag_check_sequence = 0x400,      // OP_CHECKSEQUENCEVERIFY is active
    flag_minimal_if = 0x2000,         // OP_IF argument must be empty or 0x01
    flag_null_fail = 0x4000,          // failed signature checks need empty signatures
    flag_compressed_pubkeys = 0x8000, // only compressed public keys
    flag_enable_forkid = 0x10000,     // signatures must use SIGHASH_FORKID
};

// The flags every script engine starts with; nothing in the system changes them.
inline constexpr std::uint32_t engine_default_flags = flag_p2sh | flag_strict_encoding |
    flag_low_s | flag_discourage_nops | flag_null_fail | flag_enable_forkid;
static_assert(engine_default_flags == 0x1408B);

// The flags an input is verified under when none are given: the engine's,
// and unlocking scripts that only push, as nodes of the FORKID family
// require. The interpreter itself never tests flag_sig_push_only.
inline constexpr std::uint32_t verify_default_flags = engine_default_flags | flag_sig_push_only;

// The flags by name, in bit order: the names users give on command lines.
struct script_flag_name {
    std::string_view name;
    std::uint32_t bit;
};

inline constexpr std::array<script_flag_name, 14> script_flag_names = {{
    {"p2sh", flag_p2sh},
    {"strict_encoding", flag_strict_encoding},
    {"der_signatures", flag_der_signatures},
    {"low_s", flag_low_s},
    {"null_dummy", flag_null_dummy},
    {"sig_push_only", flag_sig_push_only},
    {"minimal_data", flag_minimal_data},
    {"discourage_nops", flag_discourage_nops},
    {"check_locktime", flag_check_locktime},
    {"check_sequence", flag_check_sequence},
    {"minimal_if", flag_minimal_if},
    {"null_fail", flag_null_fail},
    {"compressed_pubkeys", flag_compressed_pubkeys},
    {"enable_forkid", flag_enable_forkid},
}};
