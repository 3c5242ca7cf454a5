#include "bitcoin/block_fragment_runner.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers true and keeps each script code it is handed.
class recording_checker : public BaseSignatureChecker {
public:
    bool check_signature(const std::vector<unsigned char>&, const std::vector<unsigned char>&,
                         const CScript& script_code, std::uint32_t) const override
    {
        codes.push_back(to_hex(std::vector<unsigned char>(script_code.begin(), script_code.end())));
        return true;
    }
    mutable std::vector<std::string> codes;
};

}  // namespace

// A spend run line by line gives each signature check the script code the
// whole block would give: from the block's start, or from an
// OP_CODESEPARATOR in the same line, to the block's end.
TEST(block_fragment_runner, signature_checks_see_the_whole_block)
{
    const struct {
        const char* name;
        std::vector<std::string> locking;
        std::string code;
    } cases[] = {
        {"check in the middle line", {"6", "OP_CHECKSIG OP_DROP", "7"}, "56ac7557"},
        {"check in the first line", {"6 OP_CHECKSIG", "OP_DROP 7"}, "56ac7557"},
        {"separator in the same line", {"6", "OP_CODESEPARATOR OP_CHECKSIG", "7"}, "ac57"},
        {"comment lines", {"# key", "6", "", "OP_CHECKSIG"}, "56ac"},
    };
    for (const auto& c : cases) {
        const spend_listing listing = join_spend({"5"}, c.locking);
        recording_checker checker;
        block_fragment_runner runner(listing, checker);
        std::unique_ptr<script_engine> engine(create_script_engine());
        engine->flags = 0;
        const document_run_result result = run_script_lines(*engine, listing.lines, {}, std::ref(runner));
        EXPECT_TRUE(result.ok) << c.name << ": " << result.message;
        EXPECT_EQ(checker.codes, std::vector<std::string>{c.code}) << c.name;
    }
}
