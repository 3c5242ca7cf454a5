#pragma once

#include "shell/recent_files.h"

#include <string>

// The user's settings, with their defaults. The application owns them.
struct app_settings {
    // The repository folder, shown and edited in the Settings dialog.
    std::wstring repository;
    // File > Recent Files.
    recent_files recent = {};
};

