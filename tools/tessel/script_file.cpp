#include "script_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

bool is_breakpoints_line(const std::string& line)
{
    constexpr std::string_view marker = "breakpoints";
    return line.size() == marker.size() &&
           std::equal(line.begin(), line.end(), marker.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

}  // namespace

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text, start, end - start);
        start = next;
    }
    return lines;
}

bool read_text_file(const std::string& path, std::string& text, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = std::strerror(EISDIR);
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    // One read into a buffer of the file's size, rather than a stream that
    // grows by doubling: script files can run to megabytes. Whatever the
    // size did not announce (a pipe, a growing file) is read after it.
    const auto size = std::filesystem::file_size(path, ec);
    text.assign(ec ? 0 : size, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (file)
        text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "read error";
        return false;
    }
    return true;
}

bool read_script_lines(const std::string& path, std::vector<std::string>& lines, std::string& error)
{
    std::string text;
    if (!read_text_file(path, text, error))
        return false;
    lines = split_lines(text);
    lines.erase(std::find_if(lines.begin(), lines.end(), is_breakpoints_line), lines.end());
    if (lines.empty())
        lines.emplace_back();
    return true;
}
