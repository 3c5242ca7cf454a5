// The .txn document format on arbitrary bytes: the hex line, then link lines
// whose paths are missing, folders, a FIFO, a link to a device, files of
// another type, scripts that do not compile, and the same input twice.
//
// Link paths are taken in a scratch folder the target fills once; a path
// that is absolute or climbs out with ".." reads as a missing file, so the
// fuzzer never reads beyond that folder.
//
// Checked on every input: reading never throws and never blocks; a failed
// read gives one of the documented messages, naming a line of the file; a
// read that succeeds links only inputs and outputs that exist, and saving
// it and reading that back gives the same transaction and links, and the
// same bytes when saved again.
#include "fuzz_check.h"
#include "workbench/txn_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The scratch folder, filled on first use.
const fs::path& scratch()
{
    static const fs::path folder = [] {
        const fs::path dir = fresh_scratch_folder("txn_file_fuzz");
        fs::create_directories(dir / "dir.script");
        std::ofstream(dir / "ok.script") << "OP_1\n";
        std::ofstream(dir / "two.script") << "OP_2 OP_DROP\r\nBreakpoints\r\n0";
        std::ofstream(dir / "bad.script") << "OP_1\nOP_NOPE\n";
        std::ofstream(dir / "empty.script");
        std::ofstream(dir / "notes.txt") << "OP_1\n";
        ::mkfifo((dir / "fifo.script").c_str(), 0600);
        fs::create_symlink("/dev/zero", dir / "zero.script");
        return dir;
    }();
    return folder;
}

linked_script_text read_in_scratch(const std::string& path)
{
    const fs::path name(path);
    if (name.is_absolute() || path.find("..") != std::string::npos)
        return {linked_script_text::outcome::cannot_open, {}};
    return read_linked_script((scratch() / name).string());
}

std::size_t line_count(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// One of the messages a user may see, and the line it names within the file.
bool documented(const std::string& message, std::size_t lines)
{
    static const std::regex on_line(
        R"(Error on line ([0-9]+): (Unable to parse linked script|Transaction (input|output) - index is out of )"
        R"(range\.|Extension not registered\.|Unable to open the script file '[^]*'\.|Unable to load script file )"
        R"('[^]*'\.))");
    static const std::regex in_script(R"(Error in script at line ([0-9]+) in file '[^]*'\. [^]+\n)");
    if (message == "Unable to decode transaction hex")
        return true;
    std::smatch m;
    if (!std::regex_match(message, m, on_line) && !std::regex_match(message, m, in_script))
        return false;
    const unsigned long line = std::stoul(m[1].str());
    return line >= 2 && line <= lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    txn_file file;
    std::string error;
    if (!parse_txn_file(text, file, error, {}, read_in_scratch)) {
        require(documented(error, line_count(text)), "a failed read gave an undocumented message");
        return 0;
    }
    require(error.empty(), "a read that succeeded left a message");
    for (const auto& [key, path] : file.links.links()) {
        const auto rows = key.kind == link_kind::input ? file.tx.inputs.size() : file.tx.outputs.size();
        require(key.position >= 0 && static_cast<std::size_t>(key.position) < rows, "a link to a missing row");
        require(!path.empty() && path.find('\n') == std::string::npos, "a link path that cannot be saved");
    }

    const std::string saved = format_txn_file(file.tx, file.links);
    txn_file back;
    require(parse_txn_file(saved, back, error, {}, read_in_scratch), "a saved document does not read back");
    require(back.tx == file.tx, "the transaction changed on a save and reload");
    require(back.links.links() == file.links.links(), "the links changed on a save and reload");
    require(format_txn_file(back.tx, back.links) == saved, "a second save wrote other bytes");
    return 0;
}
