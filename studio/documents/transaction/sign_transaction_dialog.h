#pragma once

#include "toolkit/dialog.h"

// Lets the user pick a signature hash type and an input and output number.
// The studio holds no keys: the Sign button stays disabled and nothing is
// read back. The selected type's description shows under the list.
class sign_transaction_dialog : public dialog {
public:
    sign_transaction_dialog();

protected:
    void dialog_initialisation() override;
    bool command(int id, int code) override;

private:
    void show_description();
};
