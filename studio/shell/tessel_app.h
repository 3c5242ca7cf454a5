#pragma once

#include "resources/drawing_resources.h"
#include "shell/app_settings.h"
#include "shell/configuration.h"

#include <memory>
#include <string>
#include <vector>

class instance_channel;
class main_window;
class user_dialogs;
class view_readwriter;

// What the studio takes from its surroundings; tests supply their own.
struct studio_context {
    user_dialogs& ui;
    configuration::folder_query config_folder;
    configuration::folder_query documents;
    std::vector<std::shared_ptr<view_readwriter>> document_types;
    // The local socket that keeps one instance per user; empty for none.
    std::string instance_name;
};

// The command line: files to open, and whether "-trace" was given. Other
// arguments that begin with "-" are ignored.
struct command_line {
    bool trace = false;
    std::vector<std::wstring> files;
};

// `arguments` leaves out the program name.
command_line parse_command_line(const std::vector<std::string>& arguments);

// The per-user instance name, named from the user id: in $XDG_RUNTIME_DIR
// when set, else in a folder of the user's own (mode 0700) in the temporary
// folder. Empty when that folder cannot be made safe (another user's, or
// open to others): the studio then runs without the single-instance rule.
std::string default_instance_name();

// The process's life: the terms prompt, one instance per user, the
// configuration read at start and written at exit, and the main window.
class tessel_app {
public:
    enum exit_code : int {
        terms_declined = -666,
        already_running = -5,
        initialisation_failed = -4,
        normal_end = 0,
        configuration_not_saved = -7,
    };

    // `context.ui` must outlive the application.
    explicit tessel_app(studio_context context);
    ~tessel_app();

    std::wstring app_name() const;
    // The start-up sequence: 0 to enter the event loop, else the exit code.
    int on_start(const std::vector<std::string>& arguments);
    // After the event loop: writes the configuration; the exit code.
    int on_exit();
    // on_start, the event loop while the main window lives, then on_exit.
    int run(const std::vector<std::string>& arguments);

    // Null until start-up created it.
    main_window* window() const { return window_.get(); }
    // What the configuration is read into and written from.
    app_settings& settings() { return settings_; }

private:
    bool accepts_terms();
    // A later instance asked this one to open files and come forward.
    void received(const std::string& message);

    studio_context context_;
    configuration config_;
    std::unique_ptr<instance_channel> channel_;
    app_settings settings_;
    std::unique_ptr<drawing_resources> resources_;
    std::unique_ptr<main_window> window_;
};
