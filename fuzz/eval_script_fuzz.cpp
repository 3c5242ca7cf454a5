// EvalScript on arbitrary bytes under arbitrary flags.
//
// Input: 4 bytes of flags (little-endian), 1 byte choosing after how many
// operations the script is cut in two, then the script.
//
// Checked on every input: nothing escapes EvalScript; the result is true
// exactly when the error is err_ok, and the error is one the interpreter can
// produce; the same script on the same stacks gives the same outcome; running
// the two fragments one after the other on the same stacks gives the outcome
// of the whole; no element longer than 520 bytes exists that a push did not
// bring in; a successful run leaves at most 1000 elements.
#include "fuzz_check.h"

#include <tessel/interpreter.h>
#include <tessel/script_flags.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

struct outcome {
    bool ok = false;
    ScriptError_t error = err_ok;
    std::vector<valtype> stack, altstack;
    std::vector<bool> exec_flags;

    friend bool operator==(const outcome&, const outcome&) = default;
};

// Runs `script` on the stacks of `state`, as the engine does line by line.
void run(outcome& state, const CScript& script, std::uint32_t flags)
{
    static const BaseSignatureChecker checker;
    try {
        state.ok = EvalScript(state.stack, state.altstack, state.exec_flags, script, flags, checker,
                              &state.error);
    } catch (...) {
        require(false, "an exception escaped EvalScript");
    }
    require(state.ok == (state.error == err_ok), "result and error disagree");
    // Codes kept only for the message table; the interpreter never sets them.
    static const std::set<ScriptError_t> never = {err_false_result, err_too_many_operations,
                                                   err_disabled_opcode,
                                                   err_signature_not_push_only,
                                                   err_stack_not_clean};
    require(state.error <= err_forkid_required && never.count(state.error) == 0,
            "an error code the interpreter never produces");
}

// Whole-script outcome from empty stacks.
outcome run_whole(const CScript& script, std::uint32_t flags)
{
    outcome state;
    run(state, script, flags);
    return state;
}

// Where the first `ops` operations end; a push running past the end stops
// the count there, so the malformed operation starts the second fragment.
const unsigned char* cut_after(const CScript& script, unsigned ops)
{
    const unsigned char* pos = script.begin();
    const unsigned char* cut = pos;
    opcodetype opcode;
    while (ops-- > 0 && next_op(script, pos, opcode))
        cut = pos;
    return cut;
}

// Only pushes bring in elements over 520 bytes; every other operation keeps a
// length (copies, moves, bitwise operations, shifts), shortens, or is limited
// to 520. So each long element's length must be the length of some push.
void check_long_elements(const outcome& state, const CScript& script)
{
    std::set<std::size_t> push_sizes;
    const unsigned char* pos = script.begin();
    opcodetype opcode;
    valtype data;
    while (next_op(script, pos, opcode, &data))
        if (opcode <= OP_PUSHDATA4)
            push_sizes.insert(data.size());
    for (const auto* stack : {&state.stack, &state.altstack})
        for (const valtype& element : *stack)
            require(element.size() <= max_element_result_size || push_sizes.count(element.size()),
                    "an element over 520 bytes that no push brought in");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const std::uint32_t flags = data[0] | data[1] << 8 | data[2] << 16 |
                                static_cast<std::uint32_t>(data[3]) << 24;
    const unsigned first_ops = data[4];
    const CScript script(data + 5, data + size);

    const outcome whole = run_whole(script, flags);
    require(run_whole(script, flags) == whole, "two runs of the same script differ");
    check_long_elements(whole, script);
    if (whole.ok)
        require(whole.stack.size() + whole.altstack.size() <= max_stack_size,
                "more than 1000 elements after a successful run");

    // Fragments may each fit under the script size limit when the whole does
    // not; only scripts that run at all can be compared piecewise.
    if (script.size() > max_script_size) {
        require(!whole.ok && whole.error == err_script_too_big && whole.stack.empty(),
                "an oversized script ran");
        return 0;
    }
    // Pieces see a different script code at signature checks, but the only
    // checker answers false whatever it is given, so the outcome cannot differ.
    const unsigned char* cut = cut_after(script, first_ops);
    outcome pieces;
    run(pieces, CScript(script.begin(), cut), flags);
    if (pieces.ok)
        run(pieces, CScript(cut, script.end()), flags);
    require(pieces == whole, "the script run in two fragments differs from the whole");
    return 0;
}
