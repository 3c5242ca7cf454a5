/*
 * Puts a signature into one input and turns what follows into a result and a line of text. The new
 * unlocking script is stored in the transaction before that transaction is hashed and verified, so
 * the verifier judges the input with the signature in it. A script that still holds placeholders
 * returns early, with the transaction already changed.
 */
#include "workbench/inserted_signature.h"

#include "bitcoin/input_verifier.h"
#include "workbench/script_placeholders.h"

inserted_signature insert_and_verify(CMutableTransaction& tx, std::size_t input, const std::vector<unsigned char>& signature,
                               const std::vector<unsigned char>& pubkey, const TransactionOutput& spent,
                               std::uint32_t flags)
{
    inserted_signature result;
    result.put = insert_signature(tx.inputs[input].unlocking_script, signature, pubkey, spent.locking_script);
    tx.inputs[input].unlocking_script = result.put.unlocking;
    result.placeholders_left = signature_placeholders_in(result.put.unlocking);
    if (result.placeholders_left > 0)
        return result;
    const input_verdict verdict = verify_input(hashed_transaction(tx), input, spent, flags);
    result.verdict = verdict.ok ? outcome::success() : outcome::failure(verdict.message);
    return result;
}

std::string inserted_signature_text(std::size_t input, const inserted_signature& result)
{
    const std::string named = "input " + std::to_string(input);
    // Placeholders are tested before the verdict: with any left, no verification has run and the
    // verdict says nothing about the input.
    if (const std::size_t left = result.placeholders_left; left > 0)
        return named + ": still holds " + std::to_string(left) + " signature placeholder" + (left == 1 ? "" : "s") +
               "; sign it again with the next key";
    if (!result.verdict.ok)
        return named + ": does not verify with the new signature: " + result.verdict.message;
    return named + ": verified";
}
