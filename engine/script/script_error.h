#pragma once

#include <cstdint>

// Why an evaluation stopped. The numbers are part of the interface between
// the engine and the studio, which maps them to messages; codes the
// interpreter never produces keep their place so the numbering stays aligned.
enum ScriptError_t : std::uint32_t {
    err_ok = 0,
    err_unknown,
    err_false_result,
    err_return_encountered,
    err_script_too_big,
    err_push_too_big,
    err_too_many_operations,
    err_stack_too_big,
    err_bad_signature_count,
    err_bad_pubkey_count,
    err_bad_operand_size,
    err_number_out_of_range,
    err_impossible_encoding,
    err_bad_split_range,
    err_verify_failed,
    err_equalverify_failed,
    err_checkmultisigverify_failed,
    err_checksigverify_failed,
    err_numequalverify_failed,
    err_bad_opcode,
    err_disabled_opcode,
    err_stack_underflow,
    err_altstack_underflow,
    err_bad_if_structure,
    err_division_by_zero,
    err_modulo_by_zero,
    err_negative_locktime,
    err_locktime_not_met,
    err_bad_hashtype,
    err_bad_der,
    err_push_not_minimal,
    err_signature_not_push_only,
    err_high_s,
    err_dummy_not_zero,
    err_bad_pubkey_type,
    err_stack_not_clean,
    err_if_argument_not_minimal,
    err_failed_signature_not_empty,
    err_upgradable_nop,
    err_uncompressed_pubkey,
    err_forkid_not_allowed,
    err_forkid_required,
    err_count,  // number of codes; not an error
};
