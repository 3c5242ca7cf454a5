#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The desktop clipboard. Text is narrow (UTF-8). Private formats are named
// and hold bytes; plain text is kept beside them so other programs can
// paste it too.
namespace clipboard {

void set_text(std::string_view text);
// The clipboard's plain text, or nothing when it holds none.
std::optional<std::string> text();

void set_formats(const std::vector<std::pair<std::string, std::string>>& named_data, std::string_view text);
std::optional<std::string> data(const std::string& format_name);

}  // namespace clipboard
