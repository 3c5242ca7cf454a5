#pragma once

// Temporary folders and files for the shell's tests.

#include "toolkit/text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class temp_folder {
public:
    temp_folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessel-shell-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~temp_folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::wstring file(const std::string& name) const { return to_wide((path_ / name).string()); }

private:
    std::filesystem::path path_;
};

inline void write_text(const std::wstring& path, const std::string& text)
{
    std::ofstream(to_narrow(path), std::ios::binary) << text;
}

inline std::string read_text(const std::wstring& path)
{
    std::ifstream in(to_narrow(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool exists(const std::wstring& path)
{
    return std::filesystem::exists(to_narrow(path));
}
