// The .tsl document format and the environment consent of what it holds, on
// arbitrary bytes.
//
// Checked on every input: the document reads, saves and reads back to the
// same lines and breakpoints; listing its environment references never
// throws; compiled without consent, the program reads no variable, and a
// refusal names one of the listed references; compiled with consent for
// exactly the listed references, it is never refused and reads only those.
#include "fuzz_check.h"
#include "workbench/script_file.h"
#include "workbench/tessel_compile.h"

#include <tessel/environment_consent.h>
#include <tessel/tessel_compiler.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view refusal = "Compile error. Reading the environment variable ";

// A compiler as the studio and the tool get one, through the library's
// factory.
std::unique_ptr<Tessel_compiler> new_compiler()
{
    return std::unique_ptr<Tessel_compiler>(static_cast<Tessel_compiler*>(create_Tessel_compiler()));
}

command_result compile(Tessel_compiler& compiler, const std::string& source, std::string& listing)
{
    std::istringstream in(source);
    std::ostringstream out;
    const command_result result = compiler.compile(in, out);
    listing = out.str();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const script_file file = parse_script_file(std::string_view(reinterpret_cast<const char*>(data), size));
    const script_file back = parse_script_file(format_script_file(file));
    require(back.lines == file.lines && back.breakpoints == file.breakpoints, "changed on a save and reload");

    const std::string source = tessel_source(file.lines);
    const std::vector<std::string> references = environment_references(source);
    for (const std::string& name : references)
        require(!name.empty() && std::count(references.begin(), references.end(), name) == 1,
                "references hold an empty or repeated name");

    std::string listing;
    const auto refusing = new_compiler();
    const command_result refused = compile(*refusing, source, listing);
    require(refusing->environment_read.empty(), "a variable was read without consent");
    if (!refused.first && refused.second.starts_with(refusal)) {
        const std::string rest = refused.second.substr(refusal.size());
        require(std::any_of(references.begin(), references.end(),
                            [&](const std::string& name) { return rest.starts_with(name + " was not allowed"); }),
                "a refusal names a variable the references lack");
    }
    require(refused.first || listing.empty(), "a failed compile wrote a listing");

    const auto consenting = new_compiler();
    consenting->consent.allow(references);
    const command_result allowed = compile(*consenting, source, listing);
    require(allowed.first || !allowed.second.starts_with(refusal), "an allowed reference was refused");
    for (const std::string& name : consenting->environment_read)
        require(std::find(references.begin(), references.end(), name) != references.end(),
                "a variable outside the references was read");
    require(!allowed.first || consenting->environment_read.empty() ==
                                  (listing.find("\n### Environment variables read: ") == std::string::npos),
            "the listing header and the variables read disagree");
    return 0;
}
