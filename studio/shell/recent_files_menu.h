#pragma once

#include <optional>
#include <string>

struct app_settings;
class configuration;
class menu;

// File > Recent Files: lists the settings' recent files in its submenu, one
// command per entry, and writes the configuration file whenever the list
// changes, so that a crash loses none of it.
class recent_files_menu {
public:
    // All three must outlive the object.
    recent_files_menu(menu& submenu, app_settings& settings, const configuration& config);

    // A document was opened, or saved under a new name.
    void note(const std::wstring& path);
    void forget(const std::wstring& path);
    // The path a command of the submenu stands for; nothing for any other
    // command.
    std::optional<std::wstring> path_of(int command) const;

private:
    void changed();
    void rebuild();

    menu& submenu_;
    app_settings& settings_;
    const configuration& config_;
};
