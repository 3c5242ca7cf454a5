#pragma once

#include "bitcoin/transaction.h"
#include "toolkit/dialog.h"

#include <optional>
#include <string>

class user_dialogs;

// Asks for the source of a new input: the id and output index of the
// transaction it spends, its unlocking script and its sequence. Each field
// follows the rule of its grid cell; OK with a field that breaks it says
// which and keeps the dialog open.
class transaction_inputs_dialog : public dialog {
public:
    // `ui` must outlive the dialog; it shows the refusals.
    explicit transaction_inputs_dialog(user_dialogs& ui);

    // The input the user described, once OK ended the dialog.
    const std::optional<TransactionInput>& input() const { return input_; }

protected:
    void dialog_initialisation() override;
    bool ok_allowed() override;

private:
    // The input the fields describe, or the message that says what is wrong.
    std::optional<TransactionInput> read_fields(std::string& problem) const;

    user_dialogs& ui_;
    std::optional<TransactionInput> input_;
};
