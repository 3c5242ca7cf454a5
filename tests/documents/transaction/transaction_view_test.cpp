/*
 * Tests the transaction view through the calls a window would make (mouse, keys, commands, menus,
 * painting) on a host that records status text, panes and opened documents. The grid fixture
 * builds and lays out a view; its helpers type into cells and pick menu entries. Answers to
 * popups, dialogs, file requests and message boxes are queued on the host's script before the
 * action that asks for them. Typed text stays in its cell until something commits it, so tests
 * compare cell text and transaction separately. Further tests cover the templates, reading and
 * writing the document, and debugging an input as a spend.
 */
#include "bitcoin/money.h"
#include "bitcoin/transaction_wire.h"
#include "documents/document_types.h"
#include "documents/spend/spend_document.h"
#include "documents/spend/spend_readwriter.h"
#include "documents/spend/spend_view.h"
#include "documents/transaction/transaction_templates.h"
#include "documents/transaction/transaction_view.h"
#include "documents/transaction/transaction_view_readwriter.h"
#include "painted_ink.h"
#include "resources/resource_ids.h"
#include "run_tool.h"
#include "scratch_folder.h"
#include "test_view_host.h"
#include "toolkit/clipboard.h"
#include "toolkit/device_context.h"
#include "toolkit/text.h"
#include "workbench/script_flag_text.h"
#include "workbench/script_text.h"
#include "workbench/transaction_json.h"

#include <univalue.h>

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace resource::command;

namespace {

// Grid rows of a transaction with `inputs` inputs.
int input_row(int input, int field)
{
    // A grid that ends with the wanted input is enough, because later inputs and the outputs lie
    // below it. Input 0, field 2 is row 2 + 0 * 5 + 2 = 4.
    return transaction_grid(input + 1, 0).row_of({transaction_grid::section::input, input, field});
}
// Outputs follow the inputs, so the number of inputs shifts them: with one input, output 0 has its
// value in row 2 + 5 = 7 and its script in row 8. After an input is added or deleted, callers must
// pass the new count.
int output_row(int inputs, int output, int field)
{
    return transaction_grid(inputs, output + 1).row_of({transaction_grid::section::output, output, field});
}

// Reads the file as raw bytes, so line ends compare exactly. A file that cannot be opened gives an
// empty string.
std::string contents(const std::filesystem::path& file)
{
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

// A script file that links: "OP_1" in a folder of the test process.
std::wstring linkable(const std::string& name)
{
    // Static, so the folder outlives the call and the path returned stays usable. Calling again
    // with the same name writes the same text and gives the same path, which is how tests spell
    // the expected link.
    static const scratch_folder folder;
    std::ofstream(folder / name) << "OP_1\n";
    return to_wide((folder / name).string());
}

// A transaction view on a screen-less host, laid out as the main window
// would: given its area, prepared, activated.
struct grid {
    // Tests look at cells, panes and status text as soon as this returns, so the whole layout
    // sequence has to run here. The name decides the folder that relative links and files of a
    // debugged input belong to.
    explicit grid(CMutableTransaction tx, extent size = {1200, 800}, const std::wstring& name = L"/tmp/doc.txn")
        : host(size), view(std::make_shared<transaction_view>(host, name, std::move(tx)))
    {
        // The area starts at y = 30 and not at 0, so a mix-up of window and view coordinates shows
        // in the tests.
        view->set_rect({0, 30, size.width, size.height - 20});
        // One pixel is enough: the image is there to give prepare_dc a device context, and its
        // contents are not looked at.
        image scratch(1, 1, rgb(255, 255, 255));
        device_context dc(scratch);
        view->prepare_dc(dc);
        view->invalidate();
    }

    const CMutableTransaction& tx() const { return view->transaction(); }
    int inputs() const { return static_cast<int>(tx().inputs.size()); }
    std::string text(int row) { return view->cell(row).text(); }

    // A point three pixels inside the cell's top left corner. The rectangle follows the scroll
    // offset, so a row outside the view has to be scrolled in first.
    point inside(int row)
    {
        const rect r = view->cell(row).rectangle();
        return {r.left + 3, r.top + 3};
    }
    // Clicks a cell, puts the caret at its end and types.
    void type_into(int row, const std::string& text, bool replace = true)
    {
        const point p = inside(row);
        view->left_button_down(p.x, p.y);
        // The caret goes behind the last character, since backspace deletes what stands before it.
        view->key_down(vkey::end, no_modifiers);
        // The count is taken once, before the first backspace, so the loop ends even on a cell
        // that ignores the key.
        if (replace)
            for (std::size_t i = view->cell(row).text().size(); i > 0; --i)
                view->character(char_code::backspace, no_modifiers);
        // Characters go in singly, as from a keyboard, so the cell's filter judges each one. Bytes
        // are passed as characters, which holds for ASCII text.
        for (char c : text)
            view->character(static_cast<unsigned char>(c), no_modifiers);
    }
    void key(vkey k, key_modifiers m = no_modifiers) { view->key_down(k, m); }
    // Right-clicks `row` (anywhere across the grid) and picks `command`.
    void context(int row, int command, int x_offset = 0)
    {
        // Queued first, because the menu asks for its answer while context_menu is still running.
        // Tests pass 0 when they just want to read the entries.
        host.script().answer_popup(command);
        const rect r = view->cell(row).rectangle();
        // The x position counts from the view's left edge, so by default the click lands on the
        // row's label and not in its cell. Linking a script needs a click in the cell itself;
        // those tests use inside() and call context_menu directly.
        view->context_menu(view->rectangle().left + 25 + x_offset, r.top + 3);
    }
    // As the menu shows them: without the mnemonics' markers.
    std::vector<std::wstring> last_menu_texts()
    {
        std::vector<std::wstring> texts;
        // Needs at least one popup to have been shown, as back() on an empty list is undefined.
        const menu& m = host.script().popups().back().items;
        for (int i = 0; i < m.item_count(); ++i)
            texts.push_back(without_mnemonic(m.item(i).text));
        return texts;
    }
    std::vector<std::wstring> messages()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : host.script().messages())
            texts.push_back(m.text);
        return texts;
    }
    bool changed() const { return view->may_have_changes(); }
    // Clears the flag by hand, so that a later changed() speaks of what happened after this point.
    void saved() { view->set_may_have_changes(false); }

    // Declared before the view: members are built in this order and the view's constructor takes
    // the host. On destruction the view's pointer is released first, while the host still exists.
    test_view_host host;
    std::shared_ptr<transaction_view> view;
};

CMutableTransaction p2pkh()
{
    return make_transaction(transaction_template::p2pkh);
}

// Builds rows that can be told apart after some are deleted: input i spends output index i and
// pushes i + 1, output o is worth 1000 + o satoshis. With three outputs the values are 1000, 1001
// and 1002.
CMutableTransaction with_rows(int inputs, int outputs)
{
    CMutableTransaction tx;
    for (int i = 0; i < inputs; ++i) {
        TransactionInput in;
        // The previous ids are left at their default, so the index alone keeps two inputs from
        // spending the same output.
        in.previous_output.index = static_cast<std::uint32_t>(i);
        in.unlocking_script = compile_script_text(std::to_string(i + 1)).script;
        tx.inputs.push_back(in);
    }
    // The scripts run from OP_1 to OP_16 and then start over: output 16 has OP_1 again.
    for (int o = 0; o < outputs; ++o)
        tx.outputs.push_back({1000 + o, compile_script_text("OP_" + std::to_string(o % 16 + 1)).script});
    return tx;
}

std::string json_of(const CMutableTransaction& tx)
{
    return transaction_to_json(tx).write();
}

}  // namespace

// Compares the complete serialised hex, so a changed length, field order or placeholder shows up,
// whichever template it is in.
TEST(transaction_templates, each_command_builds_its_transaction)
{
    // The input spends an output of the template's kind, with placeholders
    // where its signatures and key go.
    const std::string signature = "4830" + std::string(142, '0');
    // Pushes of a 33-byte key and a 20-byte hash, as real ones would be.
    const auto repeated = [](const std::string& pair, int times) {
        std::string s;
        for (int i = 0; i < times; ++i)
            s += pair;
        return s;
    };
    // 0x21 is a push of 33 bytes, here 66 zero digits. The next two have one byte of their own and
    // 32 repeated ones, so the three multisig keys differ.
    const std::string z = "21" + std::string(66, '0');
    const std::string d = "210d" + repeated("dd", 32);
    const std::string e = "210e" + repeated("fe", 32);
    const std::string h = "14" + std::string(40, '0');
    // The parts in wire order: version 2, one input (id, index, unlocking script, sequence), one
    // output and lock time 0. The amount is eight bytes, lowest first, and 0x7b is 123 satoshis.
    // The unlocking argument brings its own length byte, whereas the locking script's length is
    // passed apart.
    const auto base = [&](const std::string& unlocking, const std::string& script_len, const std::string& script) {
        const std::string input = std::string(64, '0') + "00000000" + unlocking + "ffffffff";
        return "02000000" "01" + input + "01" "7b00000000000000" + script_len + script + "00000000";
    };
    // 0x6b is 107 bytes: 73 for the signature with its push byte and 34 for the key with its own.
    const std::string p2pkh_unlocking = "6b" + signature + z;
    struct row {
        int command;
        std::string hex;
    };
    // The commands without a template of their own, create_other and open_file, give the P2PKH
    // transaction, and load_transaction an empty one. Lengths in the multisig row: 0x93 = 147 = 1
    // + 73 + 73 for OP_0 and two signatures, 0x69 = 105 = 1 + 3 * 34 + 2 for the two-of-three
    // script.
    const row rows[] = {
        {load_transaction, "02000000000000000000"},
        {create_p2pkh, base(p2pkh_unlocking, "19", "76a9" + h + "88ac")},
        {create_other, base(p2pkh_unlocking, "19", "76a9" + h + "88ac")},
        {open_file, base(p2pkh_unlocking, "19", "76a9" + h + "88ac")},
        {create_multisig, base("93" "00" + signature + signature, "69", "52" + z + d + e + "53ae")},
        {create_op_return, base("00", "01", "6a")},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_EQ(encode_transaction_hex(make_transaction(template_for_command(r.command))), r.hex);
    }
    // Taken from the template directly; the create_p2pk command asks a question first and has its
    // own test. 0x49 is the 73 bytes of one signature push, 0x23 the 34 of a key push plus
    // OP_CHECKSIG.
    EXPECT_EQ(encode_transaction_hex(make_transaction(transaction_template::p2pk)), base("49" + signature, "23", z + "ac"));
}

TEST(transaction_templates, p2pkh_json_shows_a_zero_id_output_zero_and_123_satoshis)
{
    const UniValue json = transaction_to_json(p2pkh());
    EXPECT_EQ(json["vin"][0]["txid"].get_str(), std::string(64, '0'));
    // Numbers are compared as the text the JSON holds, so no floating point rounding comes into
    // it.
    EXPECT_EQ(json["vin"][0]["vout"].getValStr(), "0");
    EXPECT_EQ(json["vout"][0]["value"].getValStr(), "0.00000123");
    EXPECT_EQ(json["vout"][0]["scriptPubKey"]["asm"].get_str(),
              script_to_text(p2pkh().outputs[0].locking_script, false));
}

TEST(transaction_view_readwriter, p2pk_asks_first_and_no_gives_an_empty_transaction)
{
    transaction_view_readwriter rw;
    test_view_host host;
    // Answers for two create_view calls: the first takes the yes and then cancels the dialog that
    // asks for keys, the second takes the no and opens no dialog.
    host.script().answer_message(message_box_answer::yes);
    host.script().answer_dialog([](dialog& d, dialog_items&) { d.press(dialog_cancel); });  // no keys
    host.script().answer_message(message_box_answer::no);
    const auto yes = std::dynamic_pointer_cast<transaction_view>(rw.create_view(host, L"/a.txn", create_p2pk));
    const auto no = std::dynamic_pointer_cast<transaction_view>(rw.create_view(host, L"/b.txn", create_p2pk));
    ASSERT_EQ(host.script().messages().size(), 2u);
    EXPECT_EQ(host.script().messages()[0].text,
              L"Note that P2PK is reagarded as less secure than P2PKH as the public key is exposed.\n\nDo you wish to proceed?");
    EXPECT_EQ(host.script().messages()[0].caption, L"Tessel");
    // Cancelling the key dialog still gives the P2PK template, with its placeholders in place.
    EXPECT_EQ(yes->transaction(), make_transaction(transaction_template::p2pk));
    EXPECT_EQ(no->transaction(), CMutableTransaction{});
    EXPECT_EQ(rw.type_name(), L"txn");
    EXPECT_EQ(rw.file_filters(), (std::vector<file_type>{{L"All Files", L"*.*"}, {L"Transaction Files", L"*.txn"}}));
    EXPECT_EQ(document_types().front()->type_name(), L"txn");
}

TEST(transaction_view_readwriter, writes_and_reads_back_with_links)
{
    const scratch_folder folder;
    const std::string script = (folder / "s.script").string();
    std::ofstream(script) << "OP_7\n";

    transaction_view_readwriter rw;
    grid g(p2pkh());
    g.host.script().answer_popup(link_input_script);
    g.host.script().answer_file(std::wstring(script.begin(), script.end()));
    const point p = g.inside(input_row(0, 2));
    g.view->context_menu(p.x, p.y);
    std::ostringstream out;
    std::wstring error;
    ASSERT_TRUE(rw.write_view(out, *g.view, error));
    // The link shows at once, and is stored relative to the .txn's folder.
    EXPECT_EQ(g.tx().inputs[0].unlocking_script, compile_script_text("OP_7").script);
    EXPECT_EQ(g.text(0), hash_to_hex(transaction_id(g.tx())));
    // The format is the hex on the first line, then one line per link, with no line end after the
    // last.
    EXPECT_EQ(out.str(), encode_transaction_hex(g.tx()) + "\ninput[0]=" +
                             std::filesystem::path(script).lexically_relative("/tmp").string());

    // This view has the same default name as the first, hence the same folder, so the relative
    // path leads to the same script.
    grid back(CMutableTransaction{});
    std::istringstream in(out.str());
    ASSERT_TRUE(rw.read_view(in, *back.view, error)) << std::string(error.begin(), error.end());
    EXPECT_EQ(back.view->links().links(), g.view->links().links());
    EXPECT_EQ(back.tx().inputs[0].unlocking_script, compile_script_text("OP_7").script);
    // The grid is rebuilt from what was read, the linked cell read-only.
    EXPECT_EQ(back.text(input_row(0, 2)), script_to_text(compile_script_text("OP_7").script, false));
    EXPECT_FALSE(back.view->cell(input_row(0, 2)).editable());
    EXPECT_EQ(back.view->cell(input_row(0, 2)).background_colour(), transaction_view::linked_colour);

    // A failed read leaves the view as it was.
    std::istringstream bad(encode_transaction_hex(p2pkh()) + "\nnonsense");
    // The first line is a good transaction and the fault comes on the second, so a reader that
    // applied lines as it went would already have changed the view.
    EXPECT_FALSE(rw.read_view(bad, *back.view, error));
    EXPECT_EQ(error, L"Error on line 2: Unable to parse linked script");
    EXPECT_EQ(back.view->links().links(), g.view->links().links());
}

TEST(transaction_view, grid_rows_and_cells)
{
    grid g(with_rows(2, 1));
    // Id and version, two inputs of five rows, one output of two, and the lock time: 15 rows.
    ASSERT_EQ(g.view->cell_count(), 2 + 10 + 2 + 1);
    // In row order. The output's 1000 satoshis read 0.00001, without the trailing zeros.
    const std::vector<std::string> texts{
        hash_to_hex(transaction_id(g.tx())), "2",
        std::string(64, '0'), "0", "1", "UNDEFINED", "ffffffff",
        std::string(64, '0'), "1", "2", "UNDEFINED", "ffffffff",
        "0.00001", "1", "0"};
    for (int k = 0; k < g.view->cell_count(); ++k)
        EXPECT_EQ(g.text(k), texts[static_cast<std::size_t>(k)]) << k;
    // The id and the SIGHASH flag, field 3 of an input, are shown but cannot be typed.
    const std::vector<int> read_only{0, input_row(0, 3), input_row(1, 3)};
    for (int k = 0; k < g.view->cell_count(); ++k)
        EXPECT_EQ(g.view->cell(k).editable(), std::find(read_only.begin(), read_only.end(), k) == read_only.end()) << k;
    // Cell k spans x2..x3 and row k.
    const int h = g.view->row_height();
    const rect first = g.view->cell(0).rectangle();
    // The view's top at 30 and a margin of 5 above the first row.
    EXPECT_EQ(first.top, 30 + 5);
    // Rows touch each other without a gap, so row 7 starts exactly seven row heights below row 0.
    EXPECT_EQ(g.view->cell(7).rectangle(), (rect{first.left, first.top + 7 * h, first.right, first.top + 8 * h}));
    EXPECT_EQ(g.view->cell_at({first.left + 1, first.top + 7 * h + 1}), 7);
    // One pixel to the left of the cells is the label's side, which belongs to no cell.
    EXPECT_FALSE(g.view->cell_at({first.left - 1, first.top + 1}));
}

TEST(transaction_view, typing_follows_each_cells_rule)
{
    grid g(p2pkh());
    // Hex cells refuse other characters and stop at their length.
    g.type_into(1, "9zf3");
    // The z is refused and the 3 comes after the two digits a version may have.
    EXPECT_EQ(g.text(1), "9f");
    g.type_into(input_row(0, 1), "123456789");
    EXPECT_EQ(g.text(input_row(0, 1)), "12345678");
    g.type_into(input_row(0, 0), std::string(70, 'a'));
    EXPECT_EQ(g.text(input_row(0, 0)).size(), 64u);
    g.type_into(output_row(1, 0, 0), "1x,2.5-");
    // An amount cell takes digits and points; the x, the comma and the minus sign are dropped.
    EXPECT_EQ(g.text(output_row(1, 0, 0)), "12.5");
    g.type_into(input_row(0, 2), "'a b' OP_DROP");
    EXPECT_EQ(g.text(input_row(0, 2)), "'a b' OP_DROP");
    // The SIGHASH flag and the id take no typing.
    g.type_into(input_row(0, 3), "1", false);
    // Typed with replace off, so the text is tested against insertion alone and no backspaces are
    // sent.
    EXPECT_EQ(g.text(input_row(0, 3)), "UNDEFINED");
}

TEST(transaction_view, saving_commits_and_checks_the_version)
{
    grid g(p2pkh());
    g.type_into(1, "ff");
    // The cell's filter accepts any two hex digits, so ff gets as far as validate, which judges
    // the number itself.
    const auto refused = g.view->validate();
    EXPECT_FALSE(refused.valid);
    EXPECT_EQ(refused.error, L"Invalid nVersion");
    g.type_into(1, "2");
    EXPECT_TRUE(g.view->validate().valid);

    g.type_into(output_row(1, 0, 0), "1.5");
    g.type_into(input_row(0, 1), "a");
    g.type_into(input_row(0, 4), "fffffffe");
    g.type_into(output_row(1, 0, 1), "OP_1 OP_EQUAL");
    // With a single output, the row after its script is the lock time. It is typed in hex: 5f5e100
    // is 100,000,000.
    g.type_into(output_row(1, 0, 1) + 1, "5f5e100");
    // Commits the five cells typed above in one go; none of them was committed by Enter.
    EXPECT_EQ(g.view->update_data(), outcome::success());
    EXPECT_EQ(g.tx().outputs[0].value, 150'000'000);
    // The index is typed in hex as well, so a is 10.
    EXPECT_EQ(g.tx().inputs[0].previous_output.index, 10u);
    EXPECT_EQ(g.tx().inputs[0].sequence, 0xFFFFFFFEu);
    EXPECT_EQ(g.tx().outputs[0].locking_script, compile_script_text("OP_1 OP_EQUAL").script);
    EXPECT_EQ(g.tx().lock_time, 100'000'000u);
    // The id depends on the committed fields, so its row has to be refreshed with them.
    EXPECT_EQ(g.text(0), hash_to_hex(transaction_id(g.tx())));
    // Committed text shows normalised after the next rebuild.
    g.context(output_row(1, 0, 0), add_output);
    // Amounts keep at least two decimals when shown, so the typed 1.5 comes back as 1.50.
    EXPECT_EQ(g.text(output_row(1, 0, 0)), "1.50");
}

// The status bar names the rule of the whole transaction a node would
// refuse it by, as tessel verify does, and clears when it is mended.
TEST(transaction_view, the_status_bar_names_a_rule_the_transaction_breaks)
{
    CMutableTransaction twice = with_rows(2, 1);
    // Both inputs now name index 0 of the same id, which is the duplicate the status bar reports.
    twice.inputs[1].previous_output = twice.inputs[0].previous_output;
    grid g(twice);
    EXPECT_EQ(g.host.status_text, L"transaction: inputs 0 and 1 spend the same output " +
                                      to_wide(std::string(64, '0')) + L":0");
    g.type_into(input_row(1, 1), "1");
    // Typing alone leaves the transaction as it was; Enter commits the cell, and the status bar is
    // worked out again from the result.
    g.key(vkey::enter);
    EXPECT_EQ(g.host.status_text, L"");
    // A file may hold a value no cell lets the user type.
    CMutableTransaction rich = with_rows(1, 1);
    // One satoshi over the limit, the smallest amount that breaks the rule.
    rich.outputs[0].value = max_money + 1;
    grid too_much(rich);
    EXPECT_EQ(too_much.host.status_text,
              L"transaction: output 0 is worth 21000000.00000001, more than the 21,000,000 coins there can be");

    CMutableTransaction added = with_rows(1, 1);
    added.outputs.emplace_back();  // as Add Output leaves it
    grid unfilled(added);
    EXPECT_EQ(unfilled.host.status_text, L"transaction: output 1 has no value yet");
}

TEST(transaction_view, commit_failures_give_their_messages_and_keep_earlier_cells)
{
    struct row {
        int cell;
        const char* text;
        std::string message;
    };
    const row rows[] = {
        {output_row(1, 0, 0), "1.2.3", "Output 0 value: not an amount (at most 8 decimals, up to 21,000,000)"},
        {output_row(1, 0, 0), "21000000.00000001",
         "Output 0 value: not an amount (at most 8 decimals, up to 21,000,000)"},
        {input_row(0, 2), "OP_NOPE", "Input 0 unlocking script: " + compile_script_text("OP_NOPE").message},
        {output_row(1, 0, 1), "OP_NOPE", "Output 0 locking script: " + compile_script_text("OP_NOPE").message},
    };
    // Each row gets a fresh view, so a refused cell from one case cannot stop the commit in the
    // next.
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        grid g(p2pkh());
        // A good edit in a row above the bad one. Cells are committed from the top down, so the
        // version is already 1 when the later cell fails, and it is not rolled back.
        g.type_into(1, "1");
        g.type_into(r.cell, r.text);
        EXPECT_EQ(g.view->update_data(), outcome::failure(r.message));
        EXPECT_EQ(g.tx().version, 1);
        EXPECT_EQ(g.view->current_cell(), r.cell) << "the cell named is the current one";
    }
}

TEST(transaction_view, an_unchanged_script_cell_keeps_scripts_its_text_cannot_rebuild)
{
    CMutableTransaction tx = p2pkh();
    const unsigned char truncated[] = {0x4c};  // OP_PUSHDATA1 without its length
    tx.inputs[0].unlocking_script.assign(truncated, truncated + 1);
    grid g(tx);
    // Compiling the shown text would not give this lone byte back. The commit therefore has to
    // pass over a script cell nobody edited, or saving an untouched document would alter its
    // script.
    EXPECT_TRUE(g.view->update_data().ok);
    EXPECT_EQ(g.tx(), tx);
    EXPECT_FALSE(g.changed());
}

TEST(transaction_view, return_commits_the_cell_and_escape_restores_it)
{
    grid g(p2pkh());
    g.type_into(output_row(1, 0, 0), "2.50");
    g.key(vkey::enter);
    // 2.50 times 100,000,000 satoshis.
    EXPECT_EQ(g.tx().outputs[0].value, 250'000'000);
    EXPECT_EQ(g.text(output_row(1, 0, 0)), "2.50");
    EXPECT_EQ(g.text(0), hash_to_hex(transaction_id(g.tx())));
    EXPECT_TRUE(g.changed());

    g.type_into(output_row(1, 0, 0), "7");
    // Escape goes back to the last committed text, 2.50, and not to the 0.00000123 the view opened
    // with.
    g.key(vkey::escape);
    EXPECT_EQ(g.text(output_row(1, 0, 0)), "2.50");

    g.type_into(output_row(1, 0, 0), "1..");
    // A failed Enter shows its message and leaves the amount committed before in the transaction.
    g.key(vkey::enter);
    EXPECT_EQ(g.messages(),
              std::vector<std::wstring>{L"Output 0 value: not an amount (at most 8 decimals, up to 21,000,000)"});
    EXPECT_EQ(g.tx().outputs[0].value, 250'000'000);
}

TEST(transaction_view, tab_moves_between_editable_cells)
{
    grid g(p2pkh());
    const point p = g.inside(input_row(0, 2));
    g.view->left_button_down(p.x, p.y);
    EXPECT_EQ(g.view->current_cell(), input_row(0, 2));
    g.key(vkey::tab);
    EXPECT_EQ(g.view->current_cell(), input_row(0, 4));  // past the SIGHASH flag
    // Backwards the flag is skipped too: the first step goes from field 4 to field 2, the second
    // to field 1.
    g.key(vkey::tab, shift_held);
    g.key(vkey::tab, shift_held);
    EXPECT_EQ(g.view->current_cell(), input_row(0, 1));
    g.view->character(U'7', no_modifiers);
    // Tab puts the caret at the start of the cell, so the 7 lands before the 0 that was there.
    EXPECT_EQ(g.text(input_row(0, 1)), "70");
    // The caret follows the cell that takes the typing.
    EXPECT_TRUE(g.host.owner().caret().exists);
    // The caret's top is five pixels below the cell's, so it can be compared without knowing the
    // font.
    EXPECT_EQ(g.host.owner().caret().area.top, g.view->cell(input_row(0, 1)).rectangle().top + 5);
    // From the last cell Tab wraps to the version.
    g.view->left_button_down(g.inside(output_row(1, 0, 1) + 1).x, g.inside(output_row(1, 0, 1) + 1).y);
    g.key(vkey::tab);
    // Row 0 holds the id and cannot be edited, so row 1 is the first stop after the wrap.
    EXPECT_EQ(g.view->current_cell(), 1);
}

TEST(transaction_view, context_menu_entries)
{
    // 257 inputs reach position 256, the first that does not fit in one byte. Cut to eight bits it
    // would become 0, which is why input 0 is checked for staying editable below.
    grid g(with_rows(257, 1));
    g.context(1, 0);
    const std::vector<std::wstring> entries{L"Save", L"Save As",     L"Close",      L"",     L"Input", L"Output",
                                            L"Sign", L"",            L"Copy - JSON", L"Copy - Hex", L"Paste"};
    EXPECT_EQ(g.last_menu_texts(), entries);
    // The label beside a script cell is not the cell; an input's row offers
    // to debug the input.
    g.context(input_row(0, 2), 0);
    std::vector<std::wstring> input_entries = entries;
    input_entries.insert(input_entries.end(), {L"", L"Debug Input..."});
    EXPECT_EQ(g.last_menu_texts(), input_entries);
    // Script cells are known by their full position.
    g.view->scroll_into_view(input_row(256, 2));
    const point p = g.inside(input_row(256, 2));
    g.host.script().answer_popup(0);
    g.view->context_menu(p.x, p.y);
    EXPECT_EQ(g.last_menu_texts().back(), L"Link input[256] script");
    g.host.script().answer_popup(link_input_script);
    g.host.script().answer_file(linkable("y.script"));
    g.view->context_menu(p.x, p.y);
    // The table holds the full path; it becomes relative when the document is written.
    EXPECT_EQ(g.view->links().links(),
              (txn_script_overrides::table{{{link_kind::input, 256}, to_narrow(linkable("y.script"))}}));
    EXPECT_FALSE(g.view->cell(input_row(256, 2)).editable());
    EXPECT_TRUE(g.view->cell(input_row(0, 2)).editable());
    const auto& request = g.host.script().file_dialogs().back().request;
    EXPECT_EQ(request.file_types, (std::vector<file_type>{{L"All Files", L"*.*"}, {L"Script Files", L"*.script"}}));
    EXPECT_EQ(request.initial_type, own_type_filter);

    g.host.script().answer_popup(unlink_input_script);
    // The same click on a linked cell offers Unlink where it offered Link before, and the cell can
    // be edited again afterwards.
    g.view->context_menu(p.x, p.y);
    EXPECT_EQ(g.last_menu_texts().back(), L"Unlink input[256] script");
    EXPECT_TRUE(g.view->links().empty());
    EXPECT_TRUE(g.view->cell(input_row(256, 2)).editable());

    g.view->scroll_into_view(output_row(257, 0, 1));
    const point q = g.inside(output_row(257, 0, 1));
    g.host.script().answer_popup(0);
    g.view->context_menu(q.x, q.y);
    EXPECT_EQ(g.last_menu_texts().back(), L"Link output[0] script");
    // Outside the view nothing happens.
    EXPECT_FALSE(g.view->context_menu(5, 5));
}

TEST(transaction_view, a_script_that_does_not_compile_links_nothing)
{
    grid g(p2pkh());
    const std::wstring bad = linkable("bad.script");
    // Overwrites the OP_1 that linkable wrote: the file can be read, but its text does not
    // compile.
    std::ofstream(to_narrow(bad)) << "OP_NOPE\n";
    g.host.script().answer_popup(link_input_script);
    g.host.script().answer_file(bad);
    const point p = g.inside(input_row(0, 2));
    g.view->context_menu(p.x, p.y);
    EXPECT_TRUE(g.view->links().empty());
    EXPECT_EQ(g.tx(), p2pkh());
    EXPECT_TRUE(g.view->cell(input_row(0, 2)).editable());
    ASSERT_FALSE(g.host.script().messages().empty());
    // rfind with position 0 tests for a prefix, so the test does not depend on the compiler's own
    // message that follows.
    EXPECT_EQ(g.host.script().messages().back().text.rfind(L"Error in script in file '" + bad + L"'. ", 0), 0u);
    EXPECT_FALSE(g.changed());
}

TEST(transaction_view, link_cancelled_changes_nothing)
{
    grid g(p2pkh());
    g.host.script().answer_popup(link_output_script);
    // An empty optional plays the user cancelling the file dialog.
    g.host.script().answer_file(std::nullopt);
    const point p = g.inside(output_row(1, 0, 1));
    g.view->context_menu(p.x, p.y);
    EXPECT_TRUE(g.view->links().empty());
    EXPECT_FALSE(g.changed());
}

TEST(transaction_view, delete_removes_the_clicked_row_or_the_last)
{
    grid g(with_rows(3, 3));
    g.host.script().answer_popup(link_input_script);
    g.host.script().answer_file(linkable("one.script"));
    g.view->context_menu(g.inside(input_row(1, 2)).x, g.inside(input_row(1, 2)).y);
    g.host.script().answer_popup(link_input_script);
    g.host.script().answer_file(linkable("two.script"));
    g.view->context_menu(g.inside(input_row(2, 2)).x, g.inside(input_row(2, 2)).y);

    // Input 1 goes, and its link to one.script with it. The former input 2 moves up to position 1,
    // and its link must be renumbered to follow; otherwise two.script would belong to an input
    // that no longer exists.
    g.context(input_row(1, 4), delete_input);
    ASSERT_EQ(g.inputs(), 2);
    EXPECT_EQ(g.tx().inputs[1].previous_output.index, 2u);
    EXPECT_EQ(g.view->links().links(),
              (txn_script_overrides::table{{{link_kind::input, 1}, to_narrow(linkable("two.script"))}}));
    EXPECT_FALSE(g.view->cell(input_row(1, 2)).editable());
    EXPECT_TRUE(g.view->cell(input_row(0, 2)).editable());

    g.context(1, delete_output);  // not on an output: the last one goes
    ASSERT_EQ(g.tx().outputs.size(), 2u);
    // The outputs were worth 1000, 1001 and 1002; with the last one gone, 1001 is at the end.
    EXPECT_EQ(g.tx().outputs[1].value, 1001);
    // Two inputs are left by now, so the output rows are worked out with 2. This click is on
    // output 0, and the one worth 1001 remains.
    g.context(output_row(2, 0, 0), delete_output);
    ASSERT_EQ(g.tx().outputs.size(), 1u);
    EXPECT_EQ(g.tx().outputs[0].value, 1001);
    // The last output is refused with a message, and the transaction keeps it.
    g.context(output_row(2, 0, 0), delete_output);
    EXPECT_EQ(g.tx().outputs.size(), 1u);
    EXPECT_EQ(g.messages(), std::vector<std::wstring>{L"You cannot delete all outputs."});
}

TEST(transaction_view, typing_survives_add_and_delete_and_a_bad_cell_stops_them)
{
    grid g(p2pkh());
    g.type_into(output_row(1, 0, 0), "3");
    // Adding rebuilds the grid, so the typed 3 has to be committed first or it would be lost.
    g.context(1, add_output);
    EXPECT_EQ(g.tx().outputs.size(), 2u);
    EXPECT_EQ(g.tx().outputs[0].value, 3 * COIN);
    EXPECT_EQ(g.text(output_row(1, 0, 0)), "3.00");
    // A new output starts at minus one satoshi, which marks a value not filled in yet.
    EXPECT_EQ(g.text(output_row(1, 1, 0)), "-0.00000001");

    // An unfilled value does not stop a second Add.
    g.context(1, add_output);
    // The commit before an Add must let the untouched negative amount pass, though it would be
    // refused as typed text.
    EXPECT_EQ(g.tx().outputs.size(), 3u);

    g.type_into(output_row(1, 1, 1), "OP_NOPE");
    g.context(1, delete_output);
    // The commit fails on the bad script, so nothing is deleted, and the rejected text stays in
    // its cell for the user to mend.
    EXPECT_EQ(g.tx().outputs.size(), 3u);
    EXPECT_EQ(g.text(output_row(1, 1, 1)), "OP_NOPE");
    EXPECT_EQ(g.messages(), std::vector<std::wstring>{L"Output 1 locking script: " + [] {
                  const std::string m = compile_script_text("OP_NOPE").message;
                  return std::wstring(m.begin(), m.end());
              }()});
}

TEST(transaction_view, input_add_asks_for_the_source)
{
    grid g(p2pkh());
    g.host.script().answer_dialog([](dialog& d, dialog_items& c) {
        c.set_text(resource::inputs_txid, L"ff");
        c.set_text(resource::inputs_index, L"3");
        d.press(dialog_ok);
    });
    // The dialog's answer is queued above because the command runs the dialog before it returns.
    g.context(1, add_input);
    ASSERT_EQ(g.inputs(), 2);
    EXPECT_EQ(g.tx().inputs[1].previous_output.index, 3u);
    // The two digits typed are filled up on the left with 62 zeros.
    EXPECT_EQ(g.text(input_row(1, 0)), std::string(62, '0') + "ff");
    // The new input becomes current at its first cell, ready for editing.
    EXPECT_EQ(g.view->current_cell(), input_row(1, 0));
    EXPECT_TRUE(g.changed());

    // Clears the flag the first Add set; otherwise the check after the cancelled dialog would
    // prove nothing.
    g.saved();
    g.host.script().answer_dialog([](dialog& d, dialog_items&) { d.press(dialog_cancel); });
    g.context(1, add_input);
    EXPECT_EQ(g.inputs(), 2);
    EXPECT_FALSE(g.changed());
}

TEST(transaction_view, copies_put_json_and_hex_on_the_clipboard)
{
    grid g(p2pkh());
    g.type_into(output_row(1, 0, 0), "9");  // not committed: the copy shows 123 satoshis
    g.context(1, copy_json);
    EXPECT_EQ(clipboard::text(), json_of(p2pkh()));
    EXPECT_EQ(clipboard::data("CF_TX_JSON"), json_of(p2pkh()));
    // Either copy command sets both named formats; they differ in what they put there as plain
    // text.
    EXPECT_EQ(clipboard::data("CF_TX_HEX"), encode_transaction_hex(p2pkh()));
    g.view->command(copy_hex, 0);
    EXPECT_EQ(clipboard::text(), encode_transaction_hex(p2pkh()));
    EXPECT_EQ(clipboard::data("CF_TX_JSON"), json_of(p2pkh()));
}

TEST(transaction_view, the_copied_hex_reads_back_in_the_tool_as_the_same_json)
{
    grid g(make_transaction(transaction_template::multisig));
    g.type_into(output_row(1, 0, 0), "0.5");
    // 0x21 pushes 33 bytes: the 02 and the 32 bytes written as 64 ones.
    g.type_into(input_row(0, 2), "'sig' 0x21 0x02" + std::string(64, '1'));
    // Row 3 is the first input's index, 2 + 1; the hex 10 typed there is 16.
    g.type_into(3, "10");
    g.key(vkey::enter);
    // Copying takes the committed transaction, so the cells typed above have to be committed
    // before the hex is copied.
    ASSERT_TRUE(g.view->update_data().ok);
    g.context(1, copy_hex);
    const auto out = tessel({"tx", *clipboard::text()});
    EXPECT_EQ(out.status, 0) << out.err;
    // The tool ends its output with a line end that the JSON text itself does not have.
    EXPECT_EQ(out.out, json_of(g.tx()) + "\n");
}

TEST(transaction_view, paste_replaces_the_transaction_after_asking)
{
    const CMutableTransaction other = with_rows(2, 3);
    grid g(p2pkh());
    g.host.script().answer_popup(link_input_script);
    g.host.script().answer_file(linkable("s.script"));
    g.view->context_menu(g.inside(input_row(0, 2)).x, g.inside(input_row(0, 2)).y);
    g.saved();
    // Linking has already put the file's script into the input, so the state to compare with is
    // this copy and not p2pkh().
    const CMutableTransaction linked = g.tx();

    // The blanks and line ends around the hex must not stop it from being read.
    clipboard::set_text("\n  " + encode_transaction_hex(other) + " \n");
    g.host.script().answer_message(message_box_answer::no);
    g.context(1, paste);
    EXPECT_EQ(g.tx(), linked);
    EXPECT_FALSE(g.changed());

    g.host.script().answer_message(message_box_answer::yes);
    g.context(1, paste);
    EXPECT_EQ(g.tx(), other);
    // Links belong to the inputs and outputs that were replaced; a kept one would tie an old file
    // to a new input.
    EXPECT_TRUE(g.view->links().empty());
    // Id, version and lock time, two inputs of five rows and three outputs of two: 19.
    EXPECT_EQ(g.view->cell_count(), 3 + 10 + 6);
    EXPECT_TRUE(g.changed());

    // Our own format wins over the plain text.
    clipboard::set_formats({{"CF_TX_HEX", encode_transaction_hex(p2pkh())}}, "not hex");
    g.host.script().answer_message(message_box_answer::yes);
    g.view->command(paste, 0);
    EXPECT_EQ(g.tx(), p2pkh());

    // Two bytes are half of a version field, so decoding fails and the transaction stays.
    clipboard::set_text("0200");
    g.view->command(paste, 0);
    EXPECT_EQ(g.messages().back(), L"Unable to decode transaction hex");
    EXPECT_EQ(g.tx(), p2pkh());
}

TEST(transaction_view, sign_close_and_keyboard_menu)
{
    grid g(p2pkh());
    g.host.script().answer_dialog([](dialog& d, dialog_items&) { d.press(dialog_ok); });
    g.context(1, sign);
    EXPECT_EQ(g.tx(), p2pkh());
    // Shows that the sign dialog really opened, since its queued answer was taken. The transaction
    // being unchanged would not prove that.
    EXPECT_TRUE(g.host.script().all_answers_used());

    g.context(1, save_file);
    // The view saves and closes nothing itself; it asks the host, which here just records the
    // request.
    EXPECT_EQ(g.host.saved_views, std::vector<view*>{g.view.get()});
    g.context(1, close_tab);
    EXPECT_EQ(g.host.closed_views, std::vector<view*>{g.view.get()});

    // Shift+F10 and the Menu key open the menu at the current cell.
    g.view->left_button_down(g.inside(output_row(1, 0, 1)).x, g.inside(output_row(1, 0, 1)).y);
    g.host.script().answer_popup(0);
    // The point has to lie inside the current cell: context_menu works out its entries from the
    // position, so a point beside the cell would lose the Link entry.
    const point at = g.view->context_menu_point();
    EXPECT_TRUE(g.view->cell(output_row(1, 0, 1)).rectangle().contains(at));
    g.view->context_menu(at.x, at.y);
    EXPECT_EQ(g.last_menu_texts().back(), L"Link output[0] script");
}

// Get and Send stay greyed: they do nothing yet. The Edit menu's Copy,
// Paste and Select All fit the grid and follow the view.
TEST(transaction_view, activation_registers_one_focus_pane_and_the_menu_entries)
{
    grid g(p2pkh());
    const menu& bar = g.host.main_menu();
    // Dereferences what find returns, so it is meant for ids the menu bar has.
    const auto enabled = [&bar](int id) { return (bar.find(id)->flags & item_grayed) == 0; };
    EXPECT_EQ(g.host.panes, std::vector<message_target*>{g.view.get()});
    for (const int id : {edit_copy, edit_paste, select_all})
        EXPECT_TRUE(enabled(id)) << id;
    for (const int id : {get_transaction, send_transaction, edit_undo, edit_cut, find})
        EXPECT_FALSE(enabled(id)) << id;
    g.view->invalidate();
    // A second invalidate must not register the pane again.
    EXPECT_EQ(g.host.panes.size(), 1u);
    g.view->deactivate();
    EXPECT_TRUE(g.host.panes.empty());
    // A view that is no longer active must leave the shared menu bar with its entries greyed, or
    // they would stay on offer without a target.
    for (const int id : {edit_copy, edit_paste, select_all, get_transaction, send_transaction})
        EXPECT_FALSE(enabled(id)) << id;
}

// Paste (Ctrl+V), Copy and Select All of the Edit menu: in the current
// cell; with none, a raw transaction is pasted and the JSON copied.
TEST(transaction_view, edit_menu_entries_act_on_the_cell_or_the_transaction)
{
    grid g(p2pkh());
    const CMutableTransaction other = with_rows(2, 3);
    clipboard::set_text(encode_transaction_hex(other));
    g.host.script().answer_message(message_box_answer::yes);
    // No cell has been clicked since the view was built, so there is no current one to take the
    // text.
    g.view->character(char_code::ctrl_v, control_held);
    EXPECT_EQ(g.tx(), other) << "Ctrl+V with no cell pastes the transaction";
    g.view->command(edit_copy, 0);
    EXPECT_EQ(clipboard::text(), transaction_to_json(other).write());

    const int sequence = input_row(0, 4);
    g.view->left_button_down(g.inside(sequence).x, g.inside(sequence).y);
    // With the whole text selected, the paste replaces it instead of adding to it.
    g.view->command(select_all, 0);
    clipboard::set_text("12");
    g.view->command(edit_paste, 0);
    EXPECT_EQ(g.view->cell(sequence).text(), "12") << "the cell's text replaced";
    g.view->character(char_code::ctrl_a, control_held);
    g.view->character(char_code::ctrl_c, control_held);
    EXPECT_EQ(clipboard::text(), "12");
    EXPECT_EQ(g.tx(), other) << "nothing committed yet";
}

TEST(transaction_view, paints_labels_cells_and_linked_colour)
{
    // With no font installed no label could be drawn and the ink check at the end would fail for
    // an unrelated reason, so the test stops here.
    ASSERT_FALSE(QFontDatabase::families().isEmpty());
    grid g(p2pkh(), {900, 400});
    g.host.script().answer_popup(link_input_script);
    g.host.script().answer_file(linkable("s.script"));
    g.view->context_menu(g.inside(input_row(0, 2)).x, g.inside(input_row(0, 2)).y);
    // An unusual background colour, so that a pixel the view did not paint is not mistaken for
    // white or for a cell's colour.
    image picture(900, 400, rgb(1, 2, 3));
    device_context dc(picture);
    g.view->paint(dc);
    const rect linked = g.view->cell(input_row(0, 2)).rectangle();
    // Sampled near the bottom right corner, away from the text that starts at the left.
    EXPECT_EQ(picture.pixel(linked.right - 3, linked.bottom - 3), transaction_view::linked_colour);
    const rect plain = g.view->cell(1).rectangle();
    EXPECT_EQ(picture.pixel(plain.right - 3, plain.bottom - 3), system_colour_value(system_colour::button_face));
    EXPECT_EQ(picture.pixel(3, 35), rgb(255, 255, 255));
    // "Version" is drawn inside its label box.
    EXPECT_TRUE(has_ink(picture, {23, plain.top + 3, plain.left - 3, plain.bottom - 3}, rgb(255, 255, 255)));
}

TEST(transaction_view, scrolling_keeps_the_current_cell_in_view)
{
    grid g(with_rows(40, 40), {900, 400});
    EXPECT_EQ(g.view->scroll_offset(), 0);
    const point p = g.inside(1);
    g.view->left_button_down(p.x, p.y);
    // An input has four editable cells, so 60 steps from the version pass through 15 inputs and
    // end at input 14's sequence, row 2 + 14 * 5 + 4 = 76, well below the first screenful.
    for (int i = 0; i < 60; ++i)
        g.key(vkey::tab);
    const rect r = g.view->cell(*g.view->current_cell()).rectangle();
    EXPECT_GT(g.view->scroll_offset(), 0);
    EXPECT_GE(r.top, g.view->rectangle().top);
    EXPECT_LE(r.bottom, g.view->rectangle().bottom);
    // A thousand wheel notches upwards, far more than the grid is high: the offset stops at 0.
    g.view->mouse_wheel(120 * 1000, 0, 0);
    EXPECT_EQ(g.view->scroll_offset(), 0);
}

TEST(transaction_view, debug_input_opens_the_input_as_a_spend_tied_to_the_transaction)
{
    // The 2009 payment, and the transaction whose output it spends.
    const auto read_hex = [](const char* name) {
        std::ifstream file(std::filesystem::path(TESSEL_EXAMPLES) / name);
        std::string hex;
        std::getline(file, hex);
        return hex;
    };
    CMutableTransaction payment;
    ASSERT_TRUE(decode_transaction_hex(read_hex("first-payment.hex"), payment));
    const std::string previous = read_hex("first-payment-spends.hex");
    const scratch_folder folder;
    // The name puts the document in the scratch folder, but no pay.txn is written there yet. That
    // matters for what the spend stores about its transaction.
    grid g(payment, {1200, 800}, to_wide((folder / "pay.txn").string()));

    // Queues one run of the Debug Input dialog and then opens it. Message box answers must be
    // queued by the caller beforehand, since the questions come up during this call.
    const auto debug_with = [&](const std::string& previous_hex, const std::string& flags) {
        g.host.script().answer_dialog([&](dialog& d, dialog_items& c) {
            c.set_text(resource::debug_previous, to_wide(previous_hex));
            c.set_text(resource::debug_flags, to_wide(flags));
            d.press(dialog_ok);
            if (!d.ended())  // refused: the dialog stays open
                d.press(dialog_cancel);
        });
        g.context(input_row(0, 0), debug_input);
    };
    // A transaction that is not the one the input spends is refused.
    debug_with(encode_transaction_hex(p2pkh()), "p2sh");
    EXPECT_TRUE(g.host.script().messages().back().text.starts_with(L"This is transaction ")) << to_narrow(
        g.host.script().messages().back().text);
    EXPECT_TRUE(g.host.opened_documents.empty());

    g.host.script().answer_message(message_box_answer::yes);
    debug_with(previous, "p2sh");
    // The file name is made from the document's stem and the input's position: pay.txn and input 0
    // give pay.input0.spend.
    ASSERT_EQ(g.host.opened_documents, std::vector<std::wstring>{to_wide((folder / "pay.input0.spend").string())});

    // The spend debugs to the verdict a node gives: the signature verifies.
    spend_readwriter rw;
    // The host just notes the path to open, so the test creates the spend view and reads the file
    // itself.
    const auto spend = std::static_pointer_cast<spend_view>(
        rw.create_view(g.host, g.host.opened_documents.front(), resource::command::load_spend));
    std::ifstream file(folder / "pay.input0.spend");
    std::wstring error;
    ASSERT_TRUE(rw.read_view(file, *spend, error)) << to_narrow(error);
    spend->set_rect({0, 0, 900, 600});
    spend->command(fast_execute, 1);
    EXPECT_EQ(g.host.status_text, L"Spend succeeded");

    // Debugged again, the files the first time wrote are replaced only
    // after a question that names them; the open spend is then read again,
    // its old run gone.
    const std::string spend_text = contents(folder / "pay.input0.spend");
    g.host.script().answer_message(message_box_answer::yes);  // beside the transaction
    g.host.script().answer_message(message_box_answer::no);   // do not replace
    debug_with(previous, "p2sh,low_s");
    const std::wstring question = g.host.script().messages().back().text;
    for (const char* name : {"pay.input0.spend", "pay.input0.unlocking.script", "pay.input0.locking.script"})
        EXPECT_NE(question.find(to_wide((folder / name).string())), std::wstring::npos) << name;
    EXPECT_EQ(contents(folder / "pay.input0.spend"), spend_text);
    // Still the one from the first run: a refused replacement opens nothing either.
    EXPECT_EQ(g.host.opened_documents.size(), 1u);

    // Two questions again, the place beside the transaction and then the replacement, both
    // answered yes this time.
    g.host.script().answer_message(message_box_answer::yes);
    g.host.script().answer_message(message_box_answer::yes);
    debug_with(previous, "p2sh,low_s");
    EXPECT_NE(contents(folder / "pay.input0.spend").find("flags=p2sh,low_s"), std::string::npos);
    EXPECT_EQ(g.host.opened_documents.size(), 2u);
    std::ifstream again(folder / "pay.input0.spend");
    ASSERT_TRUE(rw.read_view(again, *spend, error)) << to_narrow(error);
    // Reading into the same view has to clear the verdict of the earlier run, as it no longer fits
    // the new flags.
    EXPECT_EQ(g.host.status_text, L"");
    EXPECT_TRUE(spend->debug_document()->engine->main_stack.empty());
    EXPECT_EQ(spend->spend().context.flags, std::uint32_t{flag_p2sh | flag_low_s});
    EXPECT_EQ(spend->spend().context.transaction->transaction, encode_transaction_hex(payment))
        << "a transaction not on disk is written in as hex";

    // Once the .txn is on disk, the spend names it: its runs check the
    // transaction as its tab shows it. Each push is a line of its own.
    std::ofstream(folder / "pay.txn") << encode_transaction_hex(payment);
    g.host.script().answer_message(message_box_answer::yes);
    g.host.script().answer_message(message_box_answer::yes);
    debug_with(previous, "p2sh");
    // The line ends on both sides make sure the value is the bare file name, with no folder before
    // it.
    EXPECT_NE(contents(folder / "pay.input0.spend").find("\ntransaction=pay.txn\n"), std::string::npos)
        << contents(folder / "pay.input0.spend");
    EXPECT_TRUE(contents(folder / "pay.input0.unlocking.script").starts_with("L71 0x304402204e45e169"))
        << contents(folder / "pay.input0.unlocking.script");
}

// Debug Input... names the input and the output it spends, takes the
// locking script as hex (as tessel verify --spent does) or as script text,
// and starts again from what was typed last for that input.
TEST(transaction_view, debug_input_names_the_input_takes_hex_and_remembers_the_entries)
{
    const scratch_folder folder;
    grid g(with_rows(2, 1), {1200, 800}, to_wide((folder / "two.txn").string()));
    const std::string key_hash(40, 'a');
    // 0x14 is 20 bytes, the 40 digits of the key hash.
    const std::wstring p2pkh_hex = to_wide("76a914" + key_hash + "88ac");
    g.host.script().answer_dialog([&](dialog& d, dialog_items& c) {
        // with_rows gives input i the previous index i, so input 1 spends output 1 of the all-zero
        // id.
        EXPECT_EQ(c.text(resource::debug_spends),
                  L"Input 1 spends output 1 of transaction " + std::wstring(64, L'0') + L".");
        EXPECT_EQ(c.text(resource::debug_locking), L"");
        c.set_text(resource::debug_amount, L"5000");
        c.set_text(resource::debug_locking, p2pkh_hex);
        d.press(dialog_ok);
    });
    g.host.script().answer_message(message_box_answer::yes);  // beside the transaction
    g.context(input_row(1, 0), debug_input);
    ASSERT_EQ(g.host.opened_documents.size(), 1u);
    // The hex was turned into script text on the way to the file, where a Breakpoints line follows
    // the script.
    EXPECT_EQ(contents(folder / "two.input1.locking.script"),
              "OP_DUP OP_HASH160 20 0x" + key_hash + " OP_EQUALVERIFY OP_CHECKSIG\nBreakpoints");

    g.host.script().answer_dialog([&](dialog& d, dialog_items& c) {
        EXPECT_EQ(c.text(resource::debug_amount), L"5000");
        EXPECT_EQ(c.text(resource::debug_locking), p2pkh_hex);
        // Changed and then cancelled: the next run of the dialog must show this text, so entries
        // are remembered however the dialog ends.
        c.set_text(resource::debug_locking, L"OP_1");
        d.press(dialog_cancel);
    });
    g.context(input_row(1, 0), debug_input);
    g.host.script().answer_dialog([&](dialog& d, dialog_items& c) {
        EXPECT_EQ(c.text(resource::debug_locking), L"OP_1") << "kept from the cancelled dialog";
        d.press(dialog_cancel);
    });
    g.context(input_row(1, 0), debug_input);
    // Entries are kept per input: input 0 was not debugged before and gets an empty amount and the
    // default flags.
    g.host.script().answer_dialog([&](dialog& d, dialog_items& c) {
        EXPECT_EQ(c.text(resource::debug_amount), L"") << "another input starts afresh";
        EXPECT_EQ(c.text(resource::debug_flags), to_wide(flags_to_text(verify_default_flags)));
        d.press(dialog_cancel);
    });
    g.context(input_row(0, 0), debug_input);
    // The checks inside the lambdas count only if the dialogs opened, and this shows that each
    // queued answer was used.
    EXPECT_TRUE(g.host.script().all_answers_used());
}
