#include "bitcoin/script_error_text.h"

#include <array>

namespace {

// Index = error code.
constexpr std::array<const char*, err_count> messages = {
    "No error",
    "unknown error",
    "Script evaluated without error but finished with a false/empty top stack element",
    "OP_RETURN was encountered",
    "Script is too big",
    "Push value size limit exceeded",
    "Operation limit exceeded",
    "Stack size limit exceeded",
    "Signature count negative or greater than pubkey count",
    "Pubkey count negative or limit exceeded",
    "Invalid operand size",
    "Given operand is not a number within the valid range [-2^31...2^31]",
    "The requested encoding is impossible to satisfy",
    "Invalid OP_SPLIT range",
    "Script failed an OP_VERIFY operation",
    "Script failed an OP_EQUALVERIFY operation",
    "Script failed an OP_CHECKMULTISIGVERIFY operation",
    "Script failed an OP_CHECKSIGVERIFY operation",
    "Script failed an OP_NUMEQUALVERIFY operation",
    "Opcode missing or not understood",
    "Attempted to use a disabled opcode",
    "Operation not valid with the current stack size",
    "Operation not valid with the current altstack size",
    "Invalid OP_IF construction",
    "Division by zero error",
    "Modulo by zero error",
    "Negative locktime",
    "Locktime requirement not satisfied",
    "Signature hash type missing or not understood",
    "Non-canonical DER signature",
    "Data push larger than necessary",
    "Only non-push operators allowed in signatures",
    "Non-canonical signature: S value is unnecessarily high",
    "Dummy CHECKMULTISIG argument must be zero",
    "Public key is neither compressed or uncompressed",
    "Script did not clean its stack",
    "OP_IF/NOTIF argument must be minimal",
    "Signature must be zero for failed CHECK(MULTI)SIG operation",
    "NOPx reserved for soft-fork upgrades",
    "Using non-compressed public key",
    "Illegal use of SIGHASH_FORKID",
    "Signature must use SIGHASH_FORKID",
};

}  // namespace

const char* script_error_text(ScriptError_t error)
{
    return error < messages.size() ? messages[error] : messages[err_unknown];
}
