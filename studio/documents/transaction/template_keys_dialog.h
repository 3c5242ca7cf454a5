#pragma once

#include "toolkit/dialog.h"
#include "workbench/script_templates.h"

class user_dialogs;

// Template Keys: the public keys a new transaction's output locks to (or,
// for P2PKH, a key's HASH160), and for an m-of-n how many must sign. New
// Test Key... makes a key and adds its public key. Empty keys, or Cancel,
// keep the template's placeholders.
class template_keys_dialog : public dialog {
public:
    // `ui` must outlive the dialog.
    template_keys_dialog(lock_kind kind, user_dialogs& ui);

    // What OK was given; no keys after Cancel.
    const template_keys& keys() const { return keys_; }

protected:
    void dialog_initialisation() override;
    bool command(int id, int code) override;
    bool ok_allowed() override;

private:
    lock_kind kind_;
    user_dialogs& ui_;
    template_keys keys_;
};
