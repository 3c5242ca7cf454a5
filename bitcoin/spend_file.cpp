#include "bitcoin/spend_file.h"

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

bool file_exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// The absolute, normalised form of `path`, resolving what links exist.
fs::path full_path(const fs::path& path)
{
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::absolute(path).lexically_normal() : full;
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

std::string resolve_spend_name(const std::string& name, const std::string& folder)
{
    const fs::path stored(name);
    if (stored.is_absolute() || folder.empty())
        return name;
    const fs::path beside = fs::path(folder) / stored;
    if (file_exists(beside) || !file_exists(stored))
        return beside.string();
    return name;
}

std::string spend_name_for(const std::string& path, const std::string& folder)
{
    const fs::path full = full_path(path);
    if (folder.empty())
        return full.string();
    const fs::path relative = full.lexically_relative(full_path(folder));
    return relative.empty() ? full.string() : relative.string();
}

spend_file default_spend_names(const std::string& spend_path)
{
    std::string stem = fs::path(spend_path).filename().string();
    constexpr std::string_view extension = ".spend";
    if (stem.ends_with(extension))
        stem.resize(stem.size() - extension.size());
    return {stem + ".unlocking.script", stem + ".locking.script"};
}

std::string spend_folder(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

bool read_spend_scripts(const spend_file& names, const std::string& folder, script_file& unlocking,
                        script_file& locking, std::string& error)
{
    std::string unlocking_text, locking_text, ignored;
    if (!read_named_file(resolve_spend_name(names.unlocking, folder), unlocking_text, ignored)) {
        error = "Unable to open the unlocking script '" + names.unlocking + "'";
        return false;
    }
    if (!read_named_file(resolve_spend_name(names.locking, folder), locking_text, ignored)) {
        error = "Unable to open the locking script '" + names.locking + "'";
        return false;
    }
    unlocking = parse_script_file(unlocking_text);
    locking = parse_script_file(locking_text);
    return true;
}
