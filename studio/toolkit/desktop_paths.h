#pragma once

#include <optional>
#include <string>

// The user's documents folder, created when missing; nothing when the
// desktop names none or it cannot be created.
std::optional<std::wstring> documents_folder();
