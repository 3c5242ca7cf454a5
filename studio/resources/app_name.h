#pragma once

#include <string>

// The application's display name: the caption of every message box that
// has no better one.
inline const std::wstring app_name = L"Tessel";
