#include "test_util.h"
#include "workbench/block_fragment_runner.h"
#include "workbench/op_stepper.h"
#include "workbench/script_text.h"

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

// A spend run in fragments gives each signature check the script code the
// whole block would give: from the block's start, or from the last
// OP_CODESEPARATOR that ran, to the block's end, however it was cut.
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
        {"separator in an earlier line", {"6 OP_CODESEPARATOR", "OP_CHECKSIG", "7"}, "ac57"},
        {"separator in a branch not taken", {"0 OP_IF OP_CODESEPARATOR OP_ENDIF", "6 OP_CHECKSIG"},
         "0063ab68" "56ac"},
        {"comment lines", {"# key", "6", "", "OP_CHECKSIG"}, "56ac"},
    };
    for (const auto& c : cases) {
        const spend_listing listing = join_spend({"5"}, c.locking);
        // Line by line, then operation by operation: the same code.
        for (const bool by_op : {false, true}) {
            recording_checker checker;
            block_fragment_runner runner(listing, checker);
            std::unique_ptr<script_engine> engine(create_script_engine());
            engine->flags = 0;
            for (std::size_t line = 0; line < listing.lines.size(); ++line) {
                const CScript script = compile_script_text(listing.lines[line]).script;
                std::vector<std::pair<std::size_t, CScript>> fragments = {{0, script}};
                if (by_op) {
                    fragments.clear();
                    for (const script_op& op : split_ops(script))
                        fragments.push_back({op.offset, CScript(script.begin() + op.offset,
                                                                script.begin() + op.offset + op.size)});
                }
                for (const auto& [offset, fragment] : fragments) {
                    const script_run_result ran = runner.run(*engine, line, offset, fragment);
                    EXPECT_TRUE(ran.ok) << c.name << ": " << ran.message;
                }
            }
            EXPECT_EQ(checker.codes, std::vector<std::string>{c.code}) << c.name << (by_op ? ", by operation" : "");
        }
    }
}
