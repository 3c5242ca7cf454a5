#pragma once

#include "bitcoin/transaction.h"
#include "documents/transaction/spent_output_entries.h"
#include "toolkit/dialog.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class user_dialogs;

// Signs an input of a transaction with a key typed for that one signing.
//
// The user picks a hash type (the six original types and their FORKID
// variants), the input, and gives the key and the output the input spends
// (as Debug Input... asks for it; the two share what was given last). Sign
// shows the signature; the key field is then emptied and the key's memory
// wiped, and only its public key is kept for Insert. Insert puts the
// signature (and the public key where the unlocking script waits for one)
// into the input, as `tessel sign` does, and shows the input's verdict;
// Copy puts the signature's hex on the clipboard. The key is never shown
// but while Show is ticked, and never copied.
class sign_transaction_dialog : public dialog {
public:
    // `tx`, `entries` and `ui` must outlive the dialog. Insert changes `tx`
    // and then calls `changed`. The input field starts on `input`, if given,
    // or on the only input.
    sign_transaction_dialog(CMutableTransaction& tx, std::map<std::size_t, debug_input_entries>& entries,
                            std::optional<std::size_t> input, user_dialogs& ui, std::function<void()> changed);

protected:
    void dialog_initialisation() override;
    bool command(int id, int code) override;
    void on_ok() override;
    void on_cancel() override;

private:
    // A signature made here, and what Insert needs besides. No secret.
    struct made_signature {
        std::size_t input = 0;
        std::vector<unsigned char> signature;
        std::vector<unsigned char> pubkey;
        spent_output spent;
    };

    void show_choice();
    void sign();
    void insert();
    // The input the field names; nothing, with why, for another text.
    std::optional<std::size_t> chosen_input(std::string& problem) const;
    // The spent-output fields show what was given for `input` last, and
    // keep what is typed there.
    void show_entries(std::optional<std::size_t> input);
    void keep_entries();
    void warn(const std::string& text);

    CMutableTransaction& tx_;
    std::map<std::size_t, debug_input_entries>& entries_;
    std::optional<std::size_t> input_;  // whose entries the fields show
    user_dialogs& ui_;
    std::function<void()> changed_;
    std::optional<made_signature> made_;
};
