#pragma once

#include "workbench/spend_listing.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

// Running a spend's two blocks in fragments (a line, an operation, the
// lines up to a breakpoint) against the checker of a transaction. The
// interpreter hands each signature check the script code of the fragment
// it runs; a node runs each block whole, and its code runs from the
// block's start, or from the last OP_CODESEPARATOR that ran, to the
// block's end. This runner gives every check that code, however the block
// was cut: it keeps where the code starts at the end of each fragment it
// ran, and a fragment that begins there carries on from it.
//
// Refers to `checker`, which must outlive it. One runner serves the runs of
// one listing; a fragment may begin where any earlier fragment ended (a
// debugger steps back), or at a block's start.
class block_fragment_runner {
public:
    block_fragment_runner(const spend_listing& listing, const BaseSignatureChecker& checker);

    // The block's lines up to the first that does not compile, compiled.
    const CScript& script(spend_block block) const { return block == spend_block::unlocking ? unlocking_ : locking_; }

    // Runs `fragment`, which begins `offset` bytes into the script of the
    // listing's line `line` and lies within its block, on `engine`.
    script_run_result run(script_engine& engine, std::size_t line, std::size_t offset, const CScript& fragment);

private:
    class rest_checker;

    // Runs the piece [first, last) of `fragment` whose code starts at `code_start`.
    script_run_result run_piece(script_engine& engine, spend_block block, std::size_t fragment_start,
                                const CScript& fragment, std::size_t first, std::size_t last,
                                std::size_t code_start) const;

    CScript unlocking_;
    CScript locking_;
    // Where each line's script begins in its block.
    std::vector<std::size_t> line_offsets_;
    std::size_t blocks_ = 0;  // the listing's first locking line
    const BaseSignatureChecker& checker_;
    // Where the code starts at each place of a block a fragment ended.
    std::map<std::pair<spend_block, std::size_t>, std::size_t> code_starts_;
};
