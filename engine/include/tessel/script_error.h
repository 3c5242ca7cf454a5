/*
 * Numbers the reasons an evaluation can stop and pairs each with a message. The codes and texts
 * share one table macro, which applies the macro it is given to each row, so another expansion
 * that keeps the message column lines up with the enum by position. A row's place is its number,
 * so moving or removing a row renumbers those after it.
 */
#pragma once

#include <cstdint>

// Why an evaluation stopped, with the message the studio and the tool show
// for it: one row per code, in code order. The numbers are part of the
// interface between the engine and the studio; codes the interpreter never
// produces keep their place so the numbering stays aligned.
#define TESSEL_SCRIPT_ERRORS(X) \
    X(err_ok, "No error") \
    X(err_unknown, "unknown error") \
    X(err_false_result, "Script evaluated without error but finished with a false/empty top stack element") \
    X(err_return_encountered, "OP_RETURN was encountered") \
    X(err_script_too_big, "Script is too big") \
    X(err_push_too_big, "Push value size limit exceeded") \
    X(err_too_many_operations, "Operation limit exceeded") \
    X(err_stack_too_big, "Stack size limit exceeded") \
    X(err_bad_signature_count, "Signature count negative or greater than pubkey count") \
    X(err_bad_pubkey_count, "Pubkey count negative or limit exceeded") \
    X(err_bad_operand_size, "Invalid operand size") \
    X(err_number_out_of_range, "Given operand is not a number within the valid range [-2^31...2^31]") \
    X(err_impossible_encoding, "The requested encoding is impossible to satisfy") \
    X(err_bad_split_range, "Invalid OP_SPLIT range") \
    X(err_verify_failed, "Script failed an OP_VERIFY operation") \
    X(err_equalverify_failed, "Script failed an OP_EQUALVERIFY operation") \
    X(err_checkmultisigverify_failed, "Script failed an OP_CHECKMULTISIGVERIFY operation") \
    X(err_checksigverify_failed, "Script failed an OP_CHECKSIGVERIFY operation") \
    X(err_numequalverify_failed, "Script failed an OP_NUMEQUALVERIFY operation") \
    X(err_bad_opcode, "Opcode missing or not understood") \
    X(err_disabled_opcode, "Attempted to use a disabled opcode") \
    X(err_stack_underflow, "Operation not valid with the current stack size") \
    X(err_altstack_underflow, "Operation not valid with the current altstack size") \
    X(err_bad_if_structure, "Invalid OP_IF construction") \
    X(err_division_by_zero, "Division by zero error") \
    X(err_modulo_by_zero, "Modulo by zero error") \
    X(err_negative_locktime, "Negative locktime") \
    X(err_locktime_not_met, "Locktime requirement not satisfied") \
    X(err_bad_hashtype, "Signature hash type missing or not understood") \
    X(err_bad_der, "Non-canonical DER signature") \
    X(err_push_not_minimal, "Data push larger than necessary") \
    X(err_signature_not_push_only, "Only non-push operators allowed in signatures") \
    X(err_high_s, "Non-canonical signature: S value is unnecessarily high") \
    X(err_dummy_not_zero, "Dummy CHECKMULTISIG argument must be zero") \
    X(err_bad_pubkey_type, "Public key is neither compressed or uncompressed") \
    X(err_stack_not_clean, "Script did not clean its stack") \
    X(err_if_argument_not_minimal, "OP_IF/NOTIF argument must be minimal") \
    X(err_failed_signature_not_empty, "Signature must be zero for failed CHECK(MULTI)SIG operation") \
    X(err_upgradable_nop, "NOPx reserved for soft-fork upgrades") \
    X(err_uncompressed_pubkey, "Using non-compressed public key") \
    X(err_forkid_not_allowed, "Illegal use of SIGHASH_FORKID") \
    X(err_forkid_required, "Signature must use SIGHASH_FORKID")

// No row gives a value, so counting starts at 0 with err_ok and rises by one per row, up to 41 for
// err_forkid_required. A row inserted after err_verify_failed (14) would move
// err_equalverify_failed from 15 to 16 and shift each later code too; a row added at the end
// changes only err_count.
enum ScriptError_t : std::uint32_t {
// Keeps the code and drops the message; the comma separates the rows.
#define TESSEL_SCRIPT_ERROR_CODE(code, message) code,
    // The comma left by the last row lets err_count follow directly and take the next value, 42,
    // which is also the size of an array indexed by code.
    TESSEL_SCRIPT_ERRORS(TESSEL_SCRIPT_ERROR_CODE)
#undef TESSEL_SCRIPT_ERROR_CODE
    err_count,  // number of codes; not an error
};
// Stops the build if another row is put before err_ok. Zero for success means a code converts to
// false exactly when there is no error.
static_assert(err_ok == 0);
