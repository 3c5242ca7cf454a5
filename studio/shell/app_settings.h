#pragma once

#include <string>

// The user's settings, with their defaults. One record per process.
struct app_settings {
    // The repository folder, shown and edited in the Settings dialog.
    std::wstring repository;
};

app_settings& settings();
