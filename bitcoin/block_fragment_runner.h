#pragma once

#include "bitcoin/spend_runner.h"

#include <cstddef>
#include <string_view>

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

    // The next fragment begins at the listing's line `line` (a debugger that
    // steps back, or starts a batch there). Lines before it that do not
    // compile count as empty.
    void start_at_line(std::size_t line);

    script_run_result operator()(script_engine& engine, const CScript& fragment);

private:
    class rest_checker;

    const spend_listing& listing_;
    CScript unlocking_;
    CScript locking_;
    const BaseSignatureChecker& inner_;
    std::size_t offset_ = 0;  // of the next fragment, counted through both blocks
};

// Runs `text`, the listing's lines from `first_line` on, as one fragment on
// `engine`, each signature check given the code its whole block commits to
// and answered by `checker`: how a debugger runs a step of a spend tied to
// a transaction.
script_run_result run_spend_lines(script_engine& engine, const spend_listing& listing,
                                  const BaseSignatureChecker& checker, std::size_t first_line,
                                  std::string_view text);
