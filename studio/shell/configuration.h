#pragma once

#include "shell/app_settings.h"

#include <functional>
#include <optional>
#include <string>

class user_dialogs;
class window;

// Where the configuration lives: the studio's folder in the user's
// documents folder, when it could be found or made.
struct config_location {
    std::string path;
    bool found = false;
};

// Reads and writes the configuration file "Tessel Studio.config" in the
// folder "Tessel Script Studio" of the user's documents. Problems finding
// the folder are told to the user in a message box owned by `owner`.
class configuration {
public:
    // Answers the user's documents folder (made when missing), or nothing.
    using folder_query = std::function<std::optional<std::wstring>()>;

    static constexpr const char* folder_name = "Tessel Script Studio";
    static constexpr const char* file_name = "Tessel Studio.config";

    // `ui` and `owner` must outlive the object; `owner` may be null.
    configuration(folder_query documents, user_dialogs& ui, window* owner = nullptr);

    // The studio's folder, created when missing (not its parents).
    config_location settings_folder() const;
    // Empty when the folder was not found.
    std::string config_path() const;

    // Fills `s` from the file. A missing or unreadable file and text that
    // is not JSON leave `s` as it is; JSON without a string "Repository"
    // throws std::runtime_error. Returns true otherwise.
    bool load(app_settings& s) const;
    // Replaces the file with `s`; false when it cannot be written, and the
    // old file then stays as it was.
    bool save(const app_settings& s) const;

private:
    void report(const std::wstring& text) const;

    folder_query documents_;
    user_dialogs& ui_;
    window* owner_;
};
