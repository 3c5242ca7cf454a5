#pragma once

#include "toolkit/dialog.h"

#include <string>

class user_dialogs;

// The Spend Properties dialog: the unlocking and the locking script files of
// a spend, typed or chosen with a file picker. The caller reads the two
// fields after OK.
class spend_properties_dlg : public dialog {
public:
    // `ui` must outlive the dialog.
    spend_properties_dlg(std::wstring unlocking, std::wstring locking, user_dialogs& ui);

    const std::wstring& unlocking() const { return unlocking_; }
    const std::wstring& locking() const { return locking_; }

protected:
    void dialog_initialisation() override;
    void on_ok() override;
    bool command(int id, int code) override;

private:
    void pick(int field);

    std::wstring unlocking_;
    std::wstring locking_;
    user_dialogs& ui_;
};
