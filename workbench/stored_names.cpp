/*
 * Turns names stored in a document into paths, and paths into names to store. Resolving a relative
 * name looks at the disk, so the result can change as files come and go.
 */
#include "workbench/stored_names.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool file_exists(const fs::path& path)
{
    // With an error code, a failed check does not throw and counts as the file not being there.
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

std::string resolve_stored_name(const std::string& name, const std::string& folder)
{
    const fs::path stored(name);
    if (stored.is_absolute() || folder.empty())
        return name;
    const fs::path beside = fs::path(folder) / stored;
    if (file_exists(beside) || !file_exists(stored))
        return beside.string();
    return name;
}

std::string stored_name_for(const std::string& path, const std::string& folder)
{
    const fs::path full = full_path(path);
    if (folder.empty())
        return full.string();
    // The comparison is purely textual, so both sides are made full first. It yields an empty path
    // when no relative way exists, as between two Windows drives.
    const fs::path relative = full.lexically_relative(full_path(folder));
    return relative.empty() ? full.string() : relative.string();
}

std::string document_folder(const std::string& path)
{
    return fs::path(path).parent_path().string();
}
