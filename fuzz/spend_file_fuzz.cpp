// The .spend document format on arbitrary bytes: the two name lines,
// relative and absolute, and the optional lines after them (a transaction,
// an input, an amount, flags), then reading the scripts they name from a scratch
// folder the target fills once, which holds scripts, a folder, a FIFO and a
// link to a device.
//
// A name is read only when it stays in the scratch folder: an absolute name
// that begins with "@/" stands for the scratch folder's own path, any other
// absolute name, and any name with "..", is parsed but not read.
//
// Checked on every input: reading never throws and never blocks; a failed
// read gives one of the documented messages and leaves the names as they
// were; names that read save and read back to the same names and bytes;
// reading the scripts either fills both documents or names the script it
// could not open and fills neither; optional lines that read save and read
// back to the same context, and a failed read of them names its line.
#include "fuzz_check.h"
#include "workbench/echo_text.h"
#include "workbench/spend_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The scratch folder, filled on first use.
const fs::path& scratch()
{
    static const fs::path folder = [] {
        const fs::path dir = fresh_scratch_folder("spend_file_fuzz");
        fs::create_directories(dir / "dir.script");
        fs::create_directories(dir / "sub");
        std::ofstream(dir / "ok.script") << "OP_1\n";
        std::ofstream(dir / "sub" / "lock.script") << "OP_1 OP_EQUAL\r\nBreakpoints\r\n0";
        std::ofstream(dir / "empty.script");
        ::mkfifo((dir / "fifo.script").c_str(), 0600);
        fs::create_symlink("/dev/zero", dir / "zero.script");
        return dir;
    }();
    return folder;
}

// The name to read for `name`, or nothing when it would leave the folder.
bool confined(std::string& name)
{
    if (name.find("..") != std::string::npos)
        return false;
    if (name.starts_with("@/"))
        name = (scratch() / name.substr(2)).string();
    else if (fs::path(name).is_absolute())
        return false;
    return true;
}

bool documented(const std::string& message)
{
    return message == "The spend file is empty: it names no scripts." || message == "Unable to read from file." ||
           message == "No unlocking script filename specified." || message == "No locking script filename specified.";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    spend_file names{"before", "before"};
    std::string error;
    if (!parse_spend_file(text, names, error)) {
        require(documented(error), "a failed read gave an undocumented message");
        require(names.unlocking == "before" && names.locking == "before", "a failed read changed the names");
        return 0;
    }
    for (const std::string* name : {&names.unlocking, &names.locking})
        require(!name->empty() && name->find('\n') == std::string::npos && !name->ends_with('\r'),
                "a name that does not save as it reads");

    const std::string saved = format_spend_file(names);
    spend_file back;
    require(parse_spend_file(saved, back, error), "saved names do not read back");
    require(back.unlocking == names.unlocking && back.locking == names.locking, "names changed on a save and reload");
    require(format_spend_file(back) == saved, "a second save wrote other bytes");

    spend_context context;
    context.flags = 7;
    if (parse_spend_context(text, context, error)) {
        const std::string with_context = format_spend_file(names, context);
        spend_context context_back;
        require(parse_spend_context(with_context, context_back, error) && context_back == context,
                "the optional lines changed on a save and reload");
    } else {
        require(error.starts_with("Line ") || error == "The spend names an input or an amount but no transaction.",
                "a failed read of the optional lines gave an undocumented message");
        require(context.flags == 7u && !context.transaction, "a failed read changed the context");
    }

    spend_file reading = names;
    if (!confined(reading.unlocking) || !confined(reading.locking))
        return 0;
    script_file unlocking{{"kept"}, {}}, locking{{"kept"}, {}};
    if (read_spend_scripts(reading, scratch().string(), unlocking, locking, error)) {
        require(!unlocking.lines.empty() && !locking.lines.empty(), "a script document without lines");
        return 0;
    }
    require(error == "Unable to open the unlocking script '" + quoted_text(reading.unlocking) + "'" ||
                error == "Unable to open the locking script '" + quoted_text(reading.locking) + "'",
            "a failed script read gave an undocumented message");
    require(unlocking.lines == std::vector<std::string>{"kept"} && locking.lines == std::vector<std::string>{"kept"},
            "a failed script read filled a document");
    return 0;
}
