#pragma once

#include <optional>
#include <string>

// The user's documents folder, created when missing; nothing when the
// desktop names none or it cannot be created.
std::optional<std::wstring> documents_folder();

// Where Linux programs keep their settings: the application's folder in the
// user's configuration folder (normally ~/.config/<application name>). Not
// created here; nothing when the desktop names none.
std::optional<std::wstring> app_config_folder();
