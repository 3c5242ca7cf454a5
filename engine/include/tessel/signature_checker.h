#pragma once

#include <tessel/script.h>
#include <tessel/script_num.h>

#include <cstdint>
#include <vector>

// What the interpreter asks about signatures and lock times. The base class
// answers false to everything: a script run on its own has no transaction to
// check against. The slot order of the virtual operations is shared by both
// deliverables.
class BaseSignatureChecker {
public:
    virtual bool check_signature(const std::vector<unsigned char>& signature,
                                 const std::vector<unsigned char>& pubkey,
                                 const CScript& script_code, std::uint32_t flags) const;
    virtual bool check_lock_time(const CScriptNum& lock_time) const;
    virtual bool check_sequence(const CScriptNum& sequence) const;
    virtual ~BaseSignatureChecker() = default;
};
