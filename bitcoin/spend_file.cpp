/*
 * Reads and writes the text that names a spend's two scripts, proposes names for a new spend, and
 * loads the scripts those names lead to. The functions that can fail fill their results only after
 * every check has passed, so a caller's old values survive a failure.
 */
#include "bitcoin/spend_file.h"

#include "bitcoin/echo_text.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Every carriage return ending the name goes, as in script files: one left
// behind would be lost on the next save and reload.
std::string without_carriage_return(std::string_view line)
{
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return std::string(line);
}

}  // namespace

bool parse_spend_file(std::string_view text, spend_file& names, std::string& error)
{
    // Both names end up read only when the first one ends with a line feed.
    const std::size_t first_end = text.find('\n');
    if (first_end == std::string_view::npos) {
        error = "Unable to read from file.";
        return false;
    }
    std::string_view rest = text.substr(first_end + 1);
    // Without a second line feed find gives npos and substr keeps the whole rest. With one, the
    // text after it is ignored, so "a\r\nb\r\n" yields "a" and "b".
    rest = rest.substr(0, rest.find('\n'));
    spend_file read{without_carriage_return(text.substr(0, first_end)), without_carriage_return(rest)};
    if (read.unlocking.empty()) {
        error = "No unlocking script filename specified.";
        return false;
    }
    if (read.locking.empty()) {
        error = "No locking script filename specified.";
        return false;
    }
    names = std::move(read);
    return true;
}

std::string format_spend_file(const spend_file& names)
{
    return names.unlocking + '\n' + names.locking;
}

std::string spend_name_problem(const std::string& name)
{
    if (name.empty())
        return "No file is named.";
    if (name.find_first_of("\r\n") != std::string::npos)
        return "A file name in a spend cannot hold a line break.";
    return {};
}

spend_file default_spend_names(const std::string& spend_path)
{
    // Only the file name is kept, since the results are relative to the spend's folder:
    // "dir/pay.spend" gives "pay.unlocking.script". The comparison below is case-sensitive, so
    // "pay.SPEND" keeps its ending.
    std::string stem = fs::path(spend_path).filename().string();
    constexpr std::string_view extension = ".spend";
    if (stem.ends_with(extension))
        stem.resize(stem.size() - extension.size());
    return {stem + ".unlocking.script", stem + ".locking.script"};
}

bool read_spend_scripts(const spend_file& names, const std::string& folder, script_file& unlocking,
                        script_file& locking, std::string& error)
{
    // The reader's own error text is dropped in favour of a message with the name as the spend
    // file holds it, not the resolved path.
    std::string unlocking_text, locking_text, ignored;
    if (!read_named_file(resolve_stored_name(names.unlocking, folder), unlocking_text, ignored)) {
        error = "Unable to open the unlocking script '" + quoted_text(names.unlocking) + "'";
        return false;
    }
    if (!read_named_file(resolve_stored_name(names.locking, folder), locking_text, ignored)) {
        error = "Unable to open the locking script '" + quoted_text(names.locking) + "'";
        return false;
    }
    unlocking = parse_script_file(unlocking_text);
    locking = parse_script_file(locking_text);
    return true;
}
