// The transaction document without its view: operations change the
// document and say what went wrong, and nothing asks the user.

#include "bitcoin/transaction_wire.h"
#include "documents/transaction/transaction_editor.h"
#include "documents/transaction/transaction_templates.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The row number holds until inputs or outputs are added or removed, as that moves the rows below;
// ask again after such a change.
int row(const transaction_editor& e, transaction_grid::section part, int position, int field)
{
    return e.grid().row_of({part, position, field});
}

}  // namespace

TEST(transaction_editor, rows_come_and_go_with_the_grid_and_the_last_output_stays)
{
    transaction_editor e(make_transaction(transaction_template::p2pkh));
    const int rows = e.grid().row_count();
    // Both calls return the position of what they added: the template has one input and one
    // output, so the new ones are at 1.
    EXPECT_EQ(e.add_input(TransactionInput{}), 1u);
    EXPECT_EQ(e.add_output(), 1u);
    // An input brings five rows and an output two.
    EXPECT_EQ(e.grid().row_count(), rows + 5 + 2);
    EXPECT_EQ(e.broken_rule(), "output 1 has no value yet");

    EXPECT_TRUE(e.delete_row(transaction_grid::section::output, 0).ok);
    // One output is left by now, and the call refuses to remove it.
    EXPECT_EQ(e.delete_row(transaction_grid::section::output, std::nullopt),
              outcome::failure("You cannot delete all outputs."));
    EXPECT_TRUE(e.delete_row(transaction_grid::section::input, std::nullopt).ok);
    EXPECT_EQ(e.transaction().inputs.size(), 1u);
    EXPECT_EQ(e.grid().row_count(), rows);
}

TEST(transaction_editor, cells_show_and_take_their_values_and_name_what_is_wrong)
{
    transaction_editor e(make_transaction(transaction_template::p2pkh));
    const int value = row(e, transaction_grid::section::output, 0, transaction_grid::value);
    EXPECT_EQ(e.cell_text(value), "0.00000123");
    EXPECT_TRUE(e.commit_cell(value, "0.5").ok);
    // Amounts are kept in satoshis: 0.5 times 100,000,000.
    EXPECT_EQ(e.transaction().outputs[0].value, 50'000'000);
    const outcome bad = e.commit_cell(value, "lots");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.message.find("Output 0 value: not an amount"), std::string::npos) << bad.message;
    EXPECT_EQ(e.transaction().outputs[0].value, 50'000'000) << "a bad value changes nothing";
    // The refused text did not reach the transaction, so it can still be saved.
    EXPECT_TRUE(e.check_before_save().ok);
}

TEST(transaction_editor, links_and_pastes_change_the_document_or_say_why_not)
{
    const scratch_folder folder;
    std::ofstream(folder / "good.script") << "OP_7\n";
    transaction_editor e(make_transaction(transaction_template::p2pkh));
    const link_key key{link_kind::output, 0};
    EXPECT_TRUE(e.link_script(key, (folder / "good.script").string()).ok);
    // script_row gives an optional; it can be dereferenced here because the template has an output
    // 0.
    EXPECT_TRUE(e.cell_linked(*e.grid().script_row(key)));
    e.unlink_script(key);
    EXPECT_FALSE(e.cell_linked(*e.grid().script_row(key)));
    const outcome missing = e.link_script(key, (folder / "missing.script").string());
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("missing.script"), std::string::npos) << missing.message;
    EXPECT_FALSE(e.cell_linked(*e.grid().script_row(key))) << "a script that cannot be read links nothing";

    EXPECT_FALSE(transaction_editor::pasted_transaction("not hex"));
    const auto pasted =
        transaction_editor::pasted_transaction("  " + encode_transaction_hex(CMutableTransaction{}) + "\n");
    ASSERT_TRUE(pasted);
    // Linked again so that replace_transaction has a link to drop; a kept one would tie the old
    // script to the new transaction.
    EXPECT_TRUE(e.link_script(key, (folder / "good.script").string()).ok);
    e.replace_transaction(*pasted);
    EXPECT_TRUE(e.links().empty());
    // An empty transaction leaves three rows: id, version and lock time.
    EXPECT_EQ(e.grid().row_count(), transaction_grid(0, 0).row_count());
}
