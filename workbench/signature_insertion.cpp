/*
 * Rebuilds an unlocking script operation by operation: the first signature placeholder and the
 * first key placeholder give way to real pushes, and everything else is copied byte for byte. What
 * that pass found then decides what is pushed at the end.
 */
#include "workbench/signature_insertion.h"

#include "bitcoin/script_operations.h"
#include "workbench/script_placeholders.h"

insertion insert_signature(const CScript& unlocking, const std::vector<unsigned char>& signature,
                           const std::vector<unsigned char>& pubkey, const CScript& locking)
{
    insertion result;
    bool signed_ = false;
    bool has_key = false;
    for (const script_operation& op : script_operations(unlocking)) {
        if (!signed_ && op.is_push() && is_signature_placeholder(op.data)) {
            result.unlocking.append_push(signature);
            signed_ = true;
        } else if (!result.key_inserted && op.is_push() && is_key_placeholder(op.data)) {
            result.unlocking.append_push(pubkey);
            result.key_inserted = true;
        } else {
            // Remembers that the script already pushes this key, so that the pay-to-key-hash case
            // below does not add it twice.
            has_key = has_key || op.data == pubkey;
            result.unlocking.append(unlocking.begin() + static_cast<std::ptrdiff_t>(op.begin),
                                    unlocking.begin() + static_cast<std::ptrdiff_t>(op.end));
        }
    }
    if (!signed_) {
        result.unlocking.append_push(signature);
        result.appended = true;
    }
    // Must come after the signature is appended: a pay-to-key-hash locking script duplicates and
    // hashes the top element, which has to be the key.
    if (!result.key_inserted && !has_key && is_pay_to_key_hash(locking)) {
        result.unlocking.append_push(pubkey);
        result.key_inserted = true;
    }
    return result;
}
