// The script text notation on arbitrary text, and the formatter on
// arbitrary script bytes.
//
// Checked on every input: compile_script_text never throws; it is ok exactly
// when its message is empty, and a failure carries no script; without
// comments it agrees with parse_script_text, which throws std::runtime_error
// with the same message when it fails; script_to_text prints the compiled
// script and the input bytes taken as a script without failing.
#include "fuzz_check.h"
#include "workbench/script_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const compiled_script_text compiled = compile_script_text(text);
    require(compiled.ok == compiled.message.empty(), "ok flag disagrees with the message");
    require(compiled.ok || compiled.script.empty(), "a failure returned script bytes");

    if (!text.empty() && text.find('#') == std::string_view::npos) {
        try {
            const CScript parsed = parse_script_text(text);
            require(compiled.ok && parsed == compiled.script, "parse succeeded where compile failed");
        } catch (const std::runtime_error& e) {
            require(!compiled.ok && compiled.message == e.what(), "parse failed differently");
        }
    }

    (void)script_to_text(compiled.script, true);
    const CScript raw(data, data + size);
    (void)script_to_text(raw, true);
    (void)script_to_text(raw, false);
    return 0;
}
