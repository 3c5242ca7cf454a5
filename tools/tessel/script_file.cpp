#include "script_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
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
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        error = "read error";
        return false;
    }
    text = std::move(content).str();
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
