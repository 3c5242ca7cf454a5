#pragma once

#include <tessel/script.h>
#include <tessel/script_error.h>
#include <tessel/script_flags.h>
#include <tessel/signature_checker.h>
#include <tessel/tessel_api.h>

#include <cstdint>
#include <vector>

using script_stack = std::vector<valtype>;

// Runs `script` on the caller's three stacks. The stacks survive the call and
// conditionals may stay open across calls, so a script can be run in
// fragments with the same result as whole; checking that every OP_IF was
// closed is the caller's job.
//
// Returns true when the whole script ran (*error is then err_ok). Returns
// false at the first failure with the reason in *error; the stacks hold the
// state the failing operation left. Never throws. `error` may be null.
TESSEL_API bool EvalScript(std::vector<std::vector<unsigned char>>& stack,
                           std::vector<std::vector<unsigned char>>& altstack,
                           std::vector<bool>& exec_flags, const CScript& script,
                           std::uint32_t flags, const BaseSignatureChecker& checker,
                           ScriptError_t* error);
