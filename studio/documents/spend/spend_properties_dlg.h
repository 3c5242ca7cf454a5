#pragma once

#include "toolkit/dialog.h"

#include <string>

class user_dialogs;

// The Spend Properties dialog: the unlocking and the locking script files of
// a spend, typed or chosen with a file picker, and what ties the spend to a
// transaction: the transaction (a file, chosen or typed, or its hex), the
// input, the amount it spends and the flags, as the .spend file's optional
// lines hold them. The caller reads the fields after OK.
class spend_properties_dlg : public dialog {
public:
    // The transaction's fields, as typed.
    struct tie_fields {
        std::wstring transaction;
        std::wstring input;
        std::wstring amount;
        std::wstring flags;
    };

    // `ui` must outlive the dialog.
    spend_properties_dlg(std::wstring unlocking, std::wstring locking, tie_fields tie, user_dialogs& ui);

    const std::wstring& unlocking() const { return unlocking_; }
    const std::wstring& locking() const { return locking_; }
    const tie_fields& tie() const { return tie_; }

protected:
    void dialog_initialisation() override;
    void on_ok() override;
    bool command(int id, int code) override;

private:
    void pick(int field);

    std::wstring unlocking_;
    std::wstring locking_;
    tie_fields tie_;
    user_dialogs& ui_;
};
