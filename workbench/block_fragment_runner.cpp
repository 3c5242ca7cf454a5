/*
 * Runs parts of a spend's scripts while giving signature checks the script code that a run of the
 * whole block would give. The constructor compiles the listing into one script for each block and
 * notes where each line begins. `run` cuts a fragment before its OP_CODESEPARATORs and tracks
 * where the code starts; `run_piece` wraps the checker so that the bytes around a piece are put
 * back. The start reached at the end of a fragment is kept for the fragment that continues from
 * there.
 */
#include "workbench/block_fragment_runner.h"

#include "workbench/script_text.h"

#include <algorithm>

// Widens the script code of each signature check from the piece run to the
// block's: from where the code starts to the block's end.
class block_fragment_runner::rest_checker : public BaseSignatureChecker {
public:
    // Keeps references to `inner` and `piece`, so both must outlive this checker; the bytes before
    // and after are its own.
    rest_checker(const BaseSignatureChecker& inner, const CScript& piece, CScript before, CScript after)
        : inner_(inner), piece_(piece), before_(std::move(before)), after_(std::move(after))
    {
    }

    bool check_signature(const std::vector<unsigned char>& signature, const std::vector<unsigned char>& pubkey,
                         const CScript& script_code, std::uint32_t flags) const override
    {
        // The interpreter's code starts at the piece's start unless an
        // OP_CODESEPARATOR at its start ran; only then does the block
        // before it not count.
        CScript whole_piece = piece_;
        // The code handed over already lacks the signature's pushes, so the same removal is made
        // on a copy of the piece before the two are compared.
        remove_signature_pushes(whole_piece, signature, flags);
        CScript whole;
        if (whole_piece == script_code)
            whole = before_;
        whole.append(script_code.begin(), script_code.end());
        whole.append(after_.begin(), after_.end());
        // Repeated on the joined code, because the bytes before and after the piece may hold the
        // signature too.
        remove_signature_pushes(whole, signature, flags);
        return inner_.check_signature(signature, pubkey, whole, flags);
    }
    bool check_lock_time(const CScriptNum& lock_time) const override { return inner_.check_lock_time(lock_time); }
    bool check_sequence(const CScriptNum& sequence) const override { return inner_.check_sequence(sequence); }

private:
    const BaseSignatureChecker& inner_;
    const CScript& piece_;
    CScript before_;
    CScript after_;
};

block_fragment_runner::block_fragment_runner(const spend_listing& listing, const BaseSignatureChecker& checker)
    : checker_(checker)
{
    // A line that does not compile ends a run there, so the lines after it
    // in its block are never reached.
    bool blocked[2] = {false, false};
    line_offsets_.reserve(listing.lines.size());
    for (std::size_t i = 0; i < listing.lines.size(); ++i) {
        const spend_block block = listing.block_of(i);
        CScript& bytes = block == spend_block::unlocking ? unlocking_ : locking_;
        // Noted before the line's bytes are added: lines of 2 and 3 bytes begin at 0 and 2. A line
        // that is skipped or does not compile still gets an entry, the end of its block's script,
        // so the indexes match the listing's.
        line_offsets_.push_back(bytes.size());
        bool& stop = blocked[block == spend_block::unlocking ? 0 : 1];
        if (stop)
            continue;
        const compiled_script_text compiled = compile_script_text(listing.lines[i]);
        if (compiled.ok)
            bytes.append(compiled.script.begin(), compiled.script.end());
        else
            stop = true;
    }
    blocks_ = listing.unlocking_count;
}

script_run_result block_fragment_runner::run(script_engine& engine, std::size_t line, std::size_t offset,
                                             const CScript& fragment)
{
    const spend_block block = line < blocks_ ? spend_block::unlocking : spend_block::locking;
    const std::size_t start = line_offsets_[line] + offset;
    const auto known = code_starts_.find({block, start});
    // With no earlier fragment ending here, the code is taken to start at the block's first byte.
    std::size_t code_start = known != code_starts_.end() ? known->second : 0;
    // Pieces end before each OP_CODESEPARATOR, so that whether it runs is
    // known before the code after it does.
    std::size_t first = 0;
    const unsigned char* pos = fragment.begin();
    opcodetype opcode;
    while (pos < fragment.end()) {
        const auto at = static_cast<std::size_t>(pos - fragment.begin());
        // An operation that cannot be read ends only the search for cuts; the bytes from `first`
        // on are still run below.
        if (!next_op(fragment, pos, opcode))
            break;
        if (opcode != OP_CODESEPARATOR)
            continue;
        if (at > first) {
            if (script_run_result ran = run_piece(engine, block, start, fragment, first, at, code_start); !ran.ok)
                return ran;
            first = at;
        }
        // All the code before the separator has run by now, so the engine shows whether the branch
        // it stands in is taken. With `start` 10 and the separator at byte 1 of the fragment, the
        // code then starts at 12; in a branch not taken, it stays where it was.
        if (executing(engine))
            code_start = start + static_cast<std::size_t>(pos - fragment.begin());
    }
    script_run_result ran = run_piece(engine, block, start, fragment, first, fragment.size(), code_start);
    // Kept only after success, under the place in the block where the fragment ended. Running the
    // same fragment again replaces the entry.
    if (ran.ok)
        code_starts_[{block, start + fragment.size()}] = code_start;
    return ran;
}

script_run_result block_fragment_runner::run_piece(script_engine& engine, spend_block block,
                                                   std::size_t fragment_start, const CScript& fragment,
                                                   std::size_t first, std::size_t last,
                                                   std::size_t code_start) const
{
    const CScript& bytes = script(block);
    const CScript piece(fragment.begin() + first, fragment.begin() + last);
    // Positions in the block are capped at its compiled length, which keeps the iterators below in
    // range.
    const std::size_t begin = std::min(fragment_start + first, bytes.size());
    const std::size_t end = std::min(fragment_start + last, bytes.size());
    // When the piece opens with a separator that will run, `code_start` lies one byte past
    // `begin`; the `min` then makes the part before the piece empty instead of a backward range.
    const rest_checker checker(checker_, piece,
                               CScript(bytes.begin() + std::min(code_start, begin), bytes.begin() + begin),
                               CScript(bytes.begin() + end, bytes.end()));
    return run_script_checked(engine, piece, checker);
}
