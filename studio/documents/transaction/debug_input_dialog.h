#pragma once

#include "bitcoin/transaction.h"
#include "documents/transaction/spent_output_entries.h"
#include "toolkit/dialog.h"

#include <cstddef>
#include <optional>

class user_dialogs;

// Asks what an input of a transaction spends, naming the input and the
// output it spends: the previous transaction (hex, or a .txn file's text),
// whose output the input names, or the output's amount and locking script
// (hex, as tessel verify --spent takes it, or script text); and the
// verification flags. OK with fields that do not say it tells what is wrong
// and keeps the dialog open.
class debug_input_dialog : public dialog {
public:
    // `tx`, `entries` and `ui` must outlive the dialog. The fields start
    // from `entries` (the verify defaults for flags when it has none), and
    // the dialog leaves what the user typed there when it ends.
    // REQUIRES: input < tx.inputs.size().
    debug_input_dialog(const CMutableTransaction& tx, std::size_t input, debug_input_entries& entries,
                       user_dialogs& ui);

    // What the user gave, once OK ended the dialog.
    const std::optional<spent_output>& spent() const { return spent_; }

protected:
    void dialog_initialisation() override;
    bool ok_allowed() override;
    void on_cancel() override;

private:
    void keep_entries();
    const CMutableTransaction& tx_;
    std::size_t input_;
    debug_input_entries& entries_;
    user_dialogs& ui_;
    std::optional<spent_output> spent_;
};
