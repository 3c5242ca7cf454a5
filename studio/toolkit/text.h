#pragma once

#include <string>
#include <string_view>

// User-interface text and paths are wide strings; script text and the
// configuration are narrow. The narrow side is UTF-8, the system's encoding
// here, so the conversions lose nothing.
std::wstring to_wide(std::string_view narrow);
std::string to_narrow(std::wstring_view wide);
