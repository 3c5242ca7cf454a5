// The .script document format on arbitrary bytes: any text, carriage
// returns, marker lines in any case, huge or negative breakpoints, a
// missing trailer.
//
// Checked on every input: reading never throws and always gives a document
// of at least one line; no line holds a line feed or reads as the
// "Breakpoints" marker, so every line survives a save; writing the document
// and reading it back gives the same lines and breakpoints, and writing that
// again gives the same bytes.
#include "fuzz_check.h"
#include "workbench/script_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool is_marker(const std::string& line)
{
    if (line.size() != 11)
        return false;
    for (std::size_t i = 0; i < line.size(); ++i)
        if ((line[i] | 0x20) != "breakpoints"[i])
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const script_file file = parse_script_file(text);
    require(!file.lines.empty(), "a document without lines");
    for (const std::string& line : file.lines) {
        require(line.find('\n') == std::string::npos, "a line holds a line feed");
        require(!is_marker(line), "a line reads as the Breakpoints marker");
    }

    const std::string saved = format_script_file(file);
    const script_file back = parse_script_file(saved);
    require(back.lines == file.lines, "lines changed on a save and reload");
    require(back.breakpoints == file.breakpoints, "breakpoints changed on a save and reload");
    require(format_script_file(back) == saved, "a second save wrote other bytes");
    return 0;
}
