/*
 * Answers false to every signature, lock time and sequence check whatever the arguments, so a
 * script can be evaluated with no transaction at hand.
 */
#include <tessel/signature_checker.h>

bool BaseSignatureChecker::check_signature(const std::vector<unsigned char>&,
                                           const std::vector<unsigned char>&, const CScript&,
                                           std::uint32_t) const
{
    return false;
}

bool BaseSignatureChecker::check_lock_time(const CScriptNum&) const
{
    return false;
}

bool BaseSignatureChecker::check_sequence(const CScriptNum&) const
{
    return false;
}
