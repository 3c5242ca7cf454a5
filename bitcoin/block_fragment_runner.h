#pragma once

#include "bitcoin/spend_runner.h"

#include <cstddef>

// Running a spend line by line, or operation by operation, hands each
// signature check the script code of the fragment being run: from its
// start (or its last OP_CODESEPARATOR) to its end. Run whole, the block
// would have handed it the code from the block's start to its end, and
// that is what a signature commits to. This runner gives each signature
// check the code the whole block would have given, and asks `inner`.
//
// Fragments must arrive in order, each beginning where the previous one
// ended, as run_script_lines and op stepping feed them. An
// OP_CODESEPARATOR run in an earlier fragment is not seen: the code then
// still starts at the block's start.
// Refers to `listing` and `inner`, which must outlive it; one runner serves
// one run.
class block_fragment_runner {
public:
    block_fragment_runner(const spend_listing& listing, const BaseSignatureChecker& inner);

    // The next fragment begins `offset` bytes into the script of the
    // listing's line `line` (a debugger that steps back, or starts a batch
    // or an operation there). Lines before it that do not compile count as
    // empty.
    void start_at_line(std::size_t line, std::size_t offset = 0);

    script_run_result operator()(script_engine& engine, const CScript& fragment);

private:
    class rest_checker;

    const spend_listing& listing_;
    CScript unlocking_;
    CScript locking_;
    const BaseSignatureChecker& inner_;
    std::size_t offset_ = 0;  // of the next fragment, counted through both blocks
};

// Runs `fragment`, which begins `offset` bytes into the script of the
// listing's line `line`, on `engine`, each signature check given the code
// its whole block commits to and answered by `checker`: how a debugger runs
// a step of a spend tied to a transaction.
script_run_result run_spend_fragment(script_engine& engine, const spend_listing& listing,
                                     const BaseSignatureChecker& checker, const CScript& fragment,
                                     std::size_t line, std::size_t offset);
