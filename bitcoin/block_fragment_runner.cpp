/*
 * Runs pieces of a spend while signature checks see script code that reaches to the end of the
 * block. Both blocks are compiled once, and one offset, counted through the unlocking block and on
 * into the locking one, places the next fragment. Each call slices its block around the fragment
 * and wraps the inner checker in one that joins the slices to the script code. When a run begins
 * midway, start_at_line must set the offset before the first call.
 */
#include "bitcoin/block_fragment_runner.h"

#include "bitcoin/script_text.h"

#include <algorithm>

// Widens the script code of each signature check to the whole block's.
class block_fragment_runner::rest_checker : public BaseSignatureChecker {
public:
    rest_checker(const BaseSignatureChecker& inner, const CScript& fragment, CScript before, CScript after)
        : inner_(inner), fragment_(fragment), before_(std::move(before)), after_(std::move(after))
    {
    }

    bool check_signature(const std::vector<unsigned char>& signature, const std::vector<unsigned char>& pubkey,
                         const CScript& script_code, std::uint32_t flags) const override
    {
        // The code starts at the fragment's start unless an OP_CODESEPARATOR
        // in the fragment moved it; only then does the block before count.
        CScript whole_fragment = fragment_;
        // The fragment goes through the same removal before the comparison, so a script code that
        // has lost its pushes of this signature still counts as beginning at the fragment's start.
        remove_signature_pushes(whole_fragment, signature, flags);
        CScript whole;
        if (whole_fragment == script_code)
            whole = before_;
        // For a block A B C with fragment B, the result is A B C. If a separator inside B left
        // only its tail y as the script code, the result is y C.
        whole.append(script_code.begin(), script_code.end());
        whole.append(after_.begin(), after_.end());
        // Needed again on the joined code, because the parts before and after the fragment may
        // push the signature too.
        remove_signature_pushes(whole, signature, flags);
        return inner_.check_signature(signature, pubkey, whole, flags);
    }
    bool check_lock_time(const CScriptNum& lock_time) const override { return inner_.check_lock_time(lock_time); }
    bool check_sequence(const CScriptNum& sequence) const override { return inner_.check_sequence(sequence); }

private:
    const BaseSignatureChecker& inner_;
    const CScript& fragment_;
    CScript before_;
    CScript after_;
};

block_fragment_runner::block_fragment_runner(const spend_listing& listing, const BaseSignatureChecker& inner)
    : listing_(listing), inner_(inner)
{
    // A line that does not compile ends the run there, so the lines before
    // it are all a run can reach.
    listing.compile(spend_block::unlocking, unlocking_);
    listing.compile(spend_block::locking, locking_);
}

void block_fragment_runner::start_at_line(std::size_t line, std::size_t offset)
{
    offset_ = offset;
    for (std::size_t i = 0; i < line && i < listing_.lines.size(); ++i) {
        const compiled_script_text compiled = compile_script_text(listing_.lines[i]);
        if (compiled.ok)
            offset_ += compiled.script.size();
    }
}

script_run_result block_fragment_runner::operator()(script_engine& engine, const CScript& fragment)
{
    // An offset equal to the unlocking size is already the first byte of the locking block.
    const bool in_unlocking = offset_ < unlocking_.size();
    const CScript& block = in_unlocking ? unlocking_ : locking_;
    // Both ends are clamped to the block, so the slices below stay in range when the fragment
    // reaches past what compiled.
    const std::size_t first = std::min(in_unlocking ? offset_ : offset_ - unlocking_.size(), block.size());
    const std::size_t last = std::min(first + fragment.size(), block.size());
    offset_ += fragment.size();
    const rest_checker checker(inner_, fragment, CScript(block.begin(), block.begin() + first),
                               CScript(block.begin() + last, block.end()));
    return run_script_checked(engine, fragment, checker);
}

script_run_result run_spend_fragment(script_engine& engine, const spend_listing& listing,
                                     const BaseSignatureChecker& checker, const CScript& fragment,
                                     std::size_t line, std::size_t offset)
{
    block_fragment_runner runner(listing, checker);
    runner.start_at_line(line, offset);
    return runner(engine, fragment);
}
