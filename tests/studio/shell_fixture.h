#pragma once

// Temporary folders and files for the shell's tests.

#include "scratch_folder.h"
#include "toolkit/text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A scratch folder that names its files as the shell does.
class temp_folder : public scratch_folder {
public:
    std::wstring file(const std::string& name) const { return to_wide((path() / name).string()); }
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
