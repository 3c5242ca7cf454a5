#include "documents/script/script_readwriter.h"

#include "documents/script/script_document.h"
#include "documents/script/script_view.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct script_file {
    std::vector<std::string> lines;
    std::set<std::uint64_t> breakpoints;
};

bool is_breakpoints_line(const std::string& line)
{
    constexpr std::string_view marker = "breakpoints";
    return line.size() == marker.size() &&
           std::equal(line.begin(), line.end(), marker.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

bool parse_breakpoint(const std::string& line, std::uint64_t& index)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        negative = line[i++] == '-';
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    index = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(line[i] - '0');
        index = index > (max - digit) / 10 ? max : index * 10 + digit;
    }
    return !negative || index == 0;
}

script_file parse_script_file(std::string_view text)
{
    script_file file;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            --end;
        file.lines.emplace_back(text.substr(start, end - start));
        start = next;
    }
    const auto marker = std::find_if(file.lines.begin(), file.lines.end(), is_breakpoints_line);
    if (marker != file.lines.end()) {
        for (auto line = marker + 1; line != file.lines.end(); ++line) {
            std::uint64_t index = 0;
            if (parse_breakpoint(*line, index))
                file.breakpoints.insert(index);
        }
        file.lines.erase(marker, file.lines.end());
    }
    if (file.lines.empty())
        file.lines.emplace_back();
    return file;
}

std::string format_script_file(const script_file& file)
{
    std::string text;
    for (const std::string& line : file.lines) {
        text += line;
        text += '\n';
    }
    text += "Breakpoints";
    for (const std::uint64_t index : file.breakpoints) {
        text += '\n';
        text += std::to_string(index);
    }
    return text;
}

// The script document behind a view this readwriter made.
std::shared_ptr<script_document> document_of(view& v)
{
    auto* sv = dynamic_cast<script_view*>(&v);
    return sv == nullptr ? nullptr : std::dynamic_pointer_cast<script_document>(sv->debug_document());
}

}  // namespace

const std::vector<file_type>& script_readwriter::file_filters() const
{
    static const std::vector<file_type> filters = type_file_filters(L"Script Files", L"script");
    return filters;
}

std::shared_ptr<view> script_readwriter::create_view(view_host& host, const std::wstring& path, int)
{
    auto doc = script_document::create();
    doc->lines->add_line({});
    auto v = std::make_shared<script_view>(host, path, doc, doc->lines);
    v->loaded();
    return v;
}

bool script_readwriter::read_view(std::istream& in, view& v, std::wstring& error)
{
    const std::shared_ptr<script_document> doc = document_of(v);
    if (!doc) {
        error = L"The view does not show a script document.";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = L"Unable to read from file.";
        return false;
    }
    const script_file file = parse_script_file(text);
    doc->clear();
    doc->lines->reserve(file.lines.size());
    for (std::size_t i = 0; i < file.lines.size(); ++i)
        doc->add_line(static_cast<int>(i), file.lines[i]);
    // An index beyond any row the editor can show names no line.
    for (const std::uint64_t line : file.breakpoints)
        if (line <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            doc->add_breakpoint(static_cast<int>(line));
    v.loaded();
    return true;
}

bool script_readwriter::write_view(std::ostream& out, view& v, std::wstring& error)
{
    const std::shared_ptr<script_document> doc = document_of(v);
    if (!doc) {
        error = L"The view does not show a script document.";
        return false;
    }
    script_file file;
    file.lines.reserve(static_cast<std::size_t>(doc->lines->line_count()));
    for (int row = 0; row < doc->lines->line_count(); ++row)
        file.lines.push_back(doc->lines->get_line(row).text);
    file.breakpoints.insert(doc->marks->lines().begin(), doc->marks->lines().end());
    out << format_script_file(file);
    if (!out) {
        error = L"Unable to write to file.";
        return false;
    }
    return true;
}
