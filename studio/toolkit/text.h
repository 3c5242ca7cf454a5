#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// User-interface text and paths are wide strings; script text and the
// configuration are narrow. The narrow side is UTF-8, the system's encoding
// here, so the conversions lose nothing.
std::wstring to_wide(std::string_view narrow);
std::string to_narrow(std::wstring_view wide);

// `text` with a place to break a line (an invisible zero-width space) after
// every `longest` characters of a run without a space, so that a message
// box wraps a long word (hex, a path) instead of cutting it at its edge.
std::wstring breakable(std::wstring_view text, std::size_t longest = 40);
