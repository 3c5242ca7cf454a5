/*
 * Checks how an input is judged when its unlocking and locking scripts run as separate steps,
 * followed by the redeem script for a P2SH output. Scripts are written as text, parsed, and passed
 * to verify_input_scripts with a set of flags; the verdict's ok, error and message are then
 * compared. A second test attaches an observer to see the stacks at the end of each script. No
 * transaction is involved, so signature checks get a checker that accepts none.
 */
#include "bitcoin/input_verifier.h"
#include "test_util.h"
#include "workbench/script_text.h"

#include <gtest/gtest.h>

namespace {

// OP_HASH160 of the redeem script "OP_2 OP_EQUALVERIFY OP_1" (52 88 51).
const std::string pay_to_redeem = "OP_HASH160 20 0xe2cdadd476dae8fa8a146d8dad6675d3d912030c OP_EQUAL";

// Goes through the parser so that a script can be embedded as pushed data: "OP_2 OP_EQUALVERIFY
// OP_1" becomes 528851.
std::string script_hex(const std::string& text)
{
    const CScript script = parse_script_text(text);
    return to_hex(std::vector<unsigned char>(script.begin(), script.end()));
}

// Records what an observer is told, one line per script.
class recorder : public input_observer {
public:
    // Writes the name without a line break; script_ended completes the line. The log is readable
    // only if the two calls come in pairs.
    void script_begins(input_script script, const CScript&) override { log += std::string(input_script_name(script)); }
    void script_ended(input_script, const script_stack& stack, const script_stack& altstack) override
    {
        // The main stack comes before the bar and the alternate stack after it, so "|]" means that
        // the alternate stack was empty.
        log += " [" + stack_text(stack) + "|" + stack_text(altstack) + "]\n";
    }
    std::string log;
};

}  // namespace

TEST(input_verifier, applies_the_rules_a_node_applies_to_an_input)
{
    // This redeem script compares the item below it with 2. Given 2 it passes and leaves 1; given
    // 3 it stops at OP_EQUALVERIFY. The number in front of it in a case therefore decides the
    // outcome.
    const std::string redeem = "L3 0x" + script_hex("OP_2 OP_EQUALVERIFY OP_1");
    // Several cases repeat the same scripts under other flags to show which flag causes the
    // failure. In "P2SH redeem script leaves false" the bytes 88 00 consume the two equal 2s and
    // then push an empty item, so the script runs without error yet its result is false.
    const struct {
        const char* name;
        std::string unlocking;
        std::string locking;
        std::uint32_t flags;
        ScriptError_t error;
        std::string message;
    } cases[] = {
        {"hash lock", "'secret'",
         "OP_SHA256 32 0x2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b OP_EQUAL",
         verify_default_flags, err_ok, ""},
        {"unlocking script that computes", "1 1 OP_ADD", "2 OP_EQUAL", verify_default_flags,
         err_signature_not_push_only, "the unlocking script is not push-only"},
        {"computing allowed without sig_push_only", "1 1 OP_ADD", "2 OP_EQUAL", engine_default_flags, err_ok, ""},
        {"conditional closed in the locking script", "1 OP_IF", "OP_ENDIF 1", engine_default_flags,
         err_bad_if_structure, "OP_IF opened in the unlocking script is not closed there"},
        {"conditional left open in the locking script", "1", "OP_IF 1", verify_default_flags, err_bad_if_structure,
         "OP_IF opened in the locking script is not closed there"},
        {"alternate stack carried across", "1 OP_TOALTSTACK", "OP_FROMALTSTACK", engine_default_flags,
         err_altstack_underflow, "locking script: Operation not valid with the current altstack size"},
        {"unlocking script that fails", "OP_RETURN", "1", engine_default_flags, err_return_encountered,
         "unlocking script: OP_RETURN was encountered"},
        {"empty stack", "1", "OP_DROP", verify_default_flags, err_false_result,
         "the locking script ends with an empty stack"},
        {"false result", "0", "", verify_default_flags, err_false_result,
         "the locking script ends with false on the stack"},
        {"signature without a transaction", "0", "33 0x02" + std::string(64, '1') + " OP_CHECKSIG",
         verify_default_flags, err_false_result, "the locking script ends with false on the stack"},
        {"P2SH redeem script runs", "2 " + redeem, pay_to_redeem, verify_default_flags, err_ok, ""},
        {"P2SH redeem script fails", "3 " + redeem, pay_to_redeem, verify_default_flags, err_equalverify_failed,
         "P2SH redeem script: Script failed an OP_EQUALVERIFY operation"},
        {"P2SH redeem script never runs without p2sh", "3 " + redeem, pay_to_redeem,
         verify_default_flags & ~flag_p2sh, err_ok, ""},
        {"P2SH needs a push-only unlocking script", "1 1 OP_ADD " + redeem, pay_to_redeem, engine_default_flags,
         err_signature_not_push_only, "the unlocking script of a P2SH output is not push-only"},
        {"P2SH redeem script leaves false", "2 2 L2 0x8800",
         "OP_HASH160 20 0xc24a66dd1fa1f00221a253e72fbd1ac2b4c43480 OP_EQUAL", verify_default_flags, err_false_result,
         "the P2SH redeem script ends with false on the stack"},
    };
    for (const auto& c : cases) {
        // The base checker rejects signatures, so OP_CHECKSIG pushes false and the signature case
        // ends with a false result rather than a script error.
        const input_verdict verdict = verify_input_scripts(parse_script_text(c.unlocking),
                                                           parse_script_text(c.locking), c.flags,
                                                           BaseSignatureChecker());
        // ok has to agree with the error code: true exactly when the code is err_ok.
        EXPECT_EQ(verdict.ok, c.error == err_ok) << c.name;
        EXPECT_EQ(verdict.error, c.error) << c.name;
        EXPECT_EQ(verdict.message, c.message) << c.name;
    }
}

TEST(input_verifier, each_script_starts_with_a_fresh_alternate_stack_and_the_redeem_script_without_itself)
{
    const std::string redeem = "L3 0x" + script_hex("OP_2 OP_EQUALVERIFY OP_1");
    recorder observer;
    const input_verdict verdict = verify_input_scripts(parse_script_text("2 " + redeem), parse_script_text(pay_to_redeem),
                                                       verify_default_flags, BaseSignatureChecker(), &observer);
    EXPECT_TRUE(verdict.ok) << verdict.message;
    // The unlocking script leaves 2 and the redeem script. The locking script hashes the top item
    // and turns it into 01. The redeem script then starts from the stack the unlocking script
    // left, minus the redeem script itself, so it sees only 2 and ends with 01.
    EXPECT_EQ(observer.log,
              "unlocking script [02," + script_hex("OP_2 OP_EQUALVERIFY OP_1") + "|]\n"
              "locking script [02,01|]\n"
              "P2SH redeem script [01|]\n");
}
