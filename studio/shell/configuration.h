#pragma once

#include "shell/app_settings.h"

#include <functional>
#include <optional>
#include <string>

class user_dialogs;
class window;

// Where the configuration lives: the studio's configuration folder, when it
// could be found or made.
struct config_location {
    std::string path;
    bool found = false;
};

// Reads and writes the configuration file "Tessel Studio.config" in the
// studio's configuration folder (normally ~/.config/Tessel Studio). Earlier
// versions kept it in the folder "Tessel Script Studio" of the user's
// documents; that file is read while the new one does not exist yet, and the
// next save writes the new one. Problems finding the folder are told to the
// user in a message box owned by `owner`.
class configuration {
public:
    // Answers a folder, or nothing.
    using folder_query = std::function<std::optional<std::wstring>()>;

    static constexpr const char* old_folder_name = "Tessel Script Studio";
    static constexpr const char* file_name = "Tessel Studio.config";

    // `config_folder` answers the studio's configuration folder (made here
    // when missing), `documents` the user's documents folder. `ui` and
    // `owner` must outlive the object; `owner` may be null.
    configuration(folder_query config_folder, folder_query documents, user_dialogs& ui, window* owner = nullptr);

    // The studio's configuration folder, created when missing.
    config_location settings_folder() const;
    // Empty when the folder was not found.
    std::string config_path() const;
    // The user's documents folder, where the Settings dialog starts looking
    // for a repository; nothing when there is none.
    std::optional<std::string> documents_folder() const;

    // Fills `s` from the file, or from the old one while only that exists.
    // A missing or unreadable file and text that is not JSON leave `s` as
    // it is; JSON without a string "Repository" throws std::runtime_error.
    // Returns true otherwise.
    bool load(app_settings& s) const;
    // Replaces the file with `s`; false when it cannot be written, and the
    // old file then stays as it was.
    bool save(const app_settings& s) const;

private:
    void report(const std::wstring& text) const;
    // The file earlier versions wrote, or "" when the documents folder is
    // unknown.
    std::string old_config_path() const;

    folder_query config_folder_;
    folder_query documents_;
    user_dialogs& ui_;
    window* owner_;
};
