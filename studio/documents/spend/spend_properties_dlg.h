#pragma once

#include "documents/spend/spend_properties.h"
#include "toolkit/dialog.h"

#include <string>

class user_dialogs;

// The Spend Properties dialog: the unlocking and the locking script files of
// a spend, typed or chosen with a file picker, and what ties the spend to a
// transaction: the transaction (a file, chosen or typed, or its hex), the
// input, the amount it spends and the flags, as the .spend file's optional
// lines hold them. OK checks every field: one that is wrong is named in a
// message and gets the focus, and the dialog stays open with everything
// typed. After OK the caller reads the checked values.
class spend_properties_dlg : public dialog {
public:
    // `ui` must outlive the dialog; relative names are found in `folder`.
    spend_properties_dlg(spend_property_fields fields, std::string folder, user_dialogs& ui);

    // REQUIRES: OK ended the dialog.
    const spend_properties_check& checked() const { return checked_; }

protected:
    void dialog_initialisation() override;
    bool ok_allowed() override;
    bool command(int id, int code) override;

private:
    void pick(int field);

    spend_property_fields fields_;
    std::string folder_;
    spend_properties_check checked_;
    user_dialogs& ui_;
};
