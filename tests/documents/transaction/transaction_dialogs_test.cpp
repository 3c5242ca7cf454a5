/*
 * Drives the dialog that asks for a new transaction input, with a lambda playing the user: it is
 * queued first, then run_modal calls it to read and set the controls and press a button. The first
 * test checks the input built from valid entries, the second that a bad entry brings up one
 * message, leaves the dialog open and yields no input.
 */
#include "documents/transaction/transaction_inputs_dialog.h"
#include "resources/resource_ids.h"
#include "toolkit/scripted_dialogs.h"
#include "toolkit/text.h"
#include "workbench/script_text.h"

#include <gtest/gtest.h>

using namespace resource;

TEST(transaction_inputs_dialog, gives_the_described_input)
{
    scripted_dialogs ui;
    ui.answer_dialog([](dialog& d, dialog_items& c) {
        EXPECT_EQ(c.text(inputs_index), L"0");
        EXPECT_EQ(c.text(inputs_sequence), L"ffffffff");
        c.set_text(inputs_txid, L"ab01");
        c.set_text(inputs_index, L"1f");
        c.set_text(inputs_script, L"1 2 OP_ADD");
        c.set_text(inputs_sequence, L"fffffffe");
        d.press(dialog_ok);
    });
    transaction_inputs_dialog d(ui);
    ASSERT_EQ(ui.run_modal(d, nullptr), dialog_ok);
    ASSERT_TRUE(d.input());
    // Four typed digits are filled up with 60 zeros on the left to the 64 of a full id.
    EXPECT_EQ(hash_to_hex(d.input()->previous_output.txid), std::string(60, '0') + "ab01");
    EXPECT_EQ(d.input()->previous_output.index, 0x1Fu);
    EXPECT_EQ(d.input()->unlocking_script, compile_script_text("1 2 OP_ADD").script);
    EXPECT_EQ(d.input()->sequence, 0xFFFFFFFEu);
}

TEST(transaction_inputs_dialog, a_field_that_breaks_its_cells_rule_keeps_the_dialog_open)
{
    struct row {
        int field;
        std::wstring text;
        std::wstring message;
    };
    const std::vector<row> rows{
        {inputs_txid, L"xyz", L"Transaction ID: up to 64 hexadecimal digits."},
        {inputs_txid, std::wstring(65, L'1'), L"Transaction ID: up to 64 hexadecimal digits."},
        {inputs_index, L"123456789", L"Index: up to 8 hexadecimal digits."},
        {inputs_script, L"OP_NOPE", L"Unlocking Script: " + to_wide(compile_script_text("OP_NOPE").message)},
        {inputs_sequence, L"-1", L"Sequence: up to 8 hexadecimal digits."},
    };
    // Script and dialog are new for each row, so the message count below belongs to that row
    // alone.
    for (const row& r : rows) {
        scripted_dialogs ui;
        ui.answer_dialog([&](dialog& d, dialog_items& c) {
            c.set_text(r.field, r.text);
            d.press(dialog_ok);
            EXPECT_FALSE(d.ended());
            // A refused OK leaves the dialog running, so the lambda has to end it with Cancel.
            d.press(dialog_cancel);
        });
        transaction_inputs_dialog d(ui);
        EXPECT_EQ(ui.run_modal(d, nullptr), dialog_cancel);
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].text, r.message);
        EXPECT_FALSE(d.input());
    }
}
