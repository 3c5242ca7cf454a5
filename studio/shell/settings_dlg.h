#pragma once

#include "shell/app_settings.h"
#include "shell/configuration.h"
#include "toolkit/dialog.h"

class user_dialogs;

// The Settings dialog: edits the repository folder, with a folder picker.
// OK stores the field in the settings; the file is written at shut-down.
class settings_dlg : public dialog {
public:
    // All three must outlive the dialog.
    settings_dlg(app_settings& s, const configuration& config, user_dialogs& ui);

protected:
    void dialog_initialisation() override;
    void on_ok() override;
    bool command(int id, int code) override;

private:
    void pick_folder();

    app_settings& settings_;
    const configuration& config_;
    user_dialogs& ui_;
};
