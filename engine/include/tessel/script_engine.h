#pragma once

#include <tessel/script.h>
#include <tessel/tessel_api.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The state of one running script between calls: flags and the three stacks
// of EvalScript. Fed a script in any number of fragments, it continues from
// where the previous fragment left off. The debuggers read the stacks
// directly. Used from one thread at a time.
class TESSEL_API script_engine {
public:
    script_engine();
    script_engine(const script_engine&) = default;
    script_engine& operator=(const script_engine&) = default;
    virtual ~script_engine();

    // Runs `script` on the stacks with a checker that rejects every signature.
    // Returns (true, "") on success, else (false, "Script evaluation failed.")
    // with the stacks as the failing operation left them.
    virtual std::pair<bool, std::string> execute(const CScript& script);

    // Empties the three stacks; keeps the flags.
    void reset();

    std::uint32_t flags;
    std::vector<std::vector<unsigned char>> main_stack;
    std::vector<std::vector<unsigned char>> alt_stack;
    std::vector<bool> exec_flags;
};

// A new engine with the default flags and empty stacks, allocated by the
// library; destroy it through its virtual destructor.
TESSEL_API script_engine* create_script_engine();
