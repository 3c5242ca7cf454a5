/*
 * Tests the text form of a transaction: a first line of hex, then link lines that tie an input or
 * output position to a script file. On reading, the compiled text of each linked file takes the
 * place of the script held in the hex. The tests build text by hand or with format_txn_file, pass
 * it to parse_txn_file, and compare the resulting transaction, link table and error message.
 * Script files live in a scratch folder made for each test. The last tests work on the link table
 * directly, through apply_link and remove_row.
 */
#include "bitcoin/transaction_wire.h"
#include "documents/transaction/transaction_templates.h"
#include "scratch_folder.h"
#include "workbench/script_text.h"
#include "workbench/txn_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

// A folder of script files for link lines.
struct script_folder {
    std::string write(const std::string& name, const std::string& content) const
    {
        // The name may hold subfolders, as in "lib/good.script", so the parent folder has to exist
        // before the file is opened.
        const auto file = scratch / name;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is handed to a test.
        std::ofstream(file) << content;
        return file.string();
    }

    // Must stay declared before path: members are initialised in declaration order, and path binds
    // to a reference obtained from this one.
    scratch_folder scratch;
    const std::filesystem::path& path = scratch.path();
};

// Adds an empty input and output to the template, so that position 1 exists on both sides and a
// linked position can be compared with an unlinked one.
CMutableTransaction two_by_two()
{
    CMutableTransaction tx = make_transaction(transaction_template::p2pkh);
    tx.inputs.emplace_back();
    tx.outputs.emplace_back();
    return tx;
}

}  // namespace

TEST(txn_file, writes_the_hex_line_and_links_in_key_order)
{
    const CMutableTransaction tx = two_by_two();
    txn_script_overrides links;
    links.insert({link_kind::output, 1}, "/s/b.script");
    links.insert({link_kind::input, 1}, "/s/a.script");
    links.insert({link_kind::input, 0}, "/s/c.script");
    // The key input 0 is already taken, so this insert changes nothing and "/s/c.script" stays.
    links.insert({link_kind::input, 0}, "/s/ignored.script");
    // Inputs come before outputs and lower positions first, whatever the order of insertion. Line
    // feeds only separate lines, so none follows the last one.
    EXPECT_EQ(format_txn_file(tx, links), encode_transaction_hex(tx) +
                                              "\ninput[0]=/s/c.script"
                                              "\ninput[1]=/s/a.script"
                                              "\noutput[1]=/s/b.script");
    EXPECT_EQ(format_txn_file(tx, {}), encode_transaction_hex(tx));
}

TEST(txn_file, link_lines)
{
    struct row {
        const char* line;
        bool parses;
        // Rows that must not parse leave these defaults, which are then not compared.
        link_kind kind = link_kind::input;
        int position = 0;
        const char* path = "";
    };
    // The position has to fit an int: 2147483647 is read, while one more is refused rather than
    // wrapped. An empty position, a missing bracket, an empty path and a capital letter in the
    // keyword are refused too.
    const row rows[] = {
        {"input[0]=/a.script", true, link_kind::input, 0, "/a.script"},
        {"output[12]=C:\\s.script", true, link_kind::output, 12, "C:\\s.script"},
        {"input[3]]=x=y", true, link_kind::input, 3, "x=y"},  // any text up to the first "="
        {"input[2147483647]=p", true, link_kind::input, 2147483647, "p"},
        {"input[2147483648]=p", false},
        {"input[]=p", false},
        {"input[0=p", false},
        {"input[0]=", false},
        {"input[0]", false},
        {"Input[0]=p", false},
        {"in[0]=p", false},
        {"", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        const auto link = parse_link_line(r.line);
        // An assertion rather than an expectation, because the lines below dereference the
        // optional.
        ASSERT_EQ(link.has_value(), r.parses);
        if (r.parses) {
            EXPECT_EQ(link->key, (link_key{r.kind, r.position}));
            EXPECT_EQ(link->path, r.path);
        }
    }
}

TEST(txn_file, linked_scripts_replace_the_transactions_scripts)
{
    script_folder folder;
    // The comment line and everything from "Breakpoints" on add nothing to the compiled script, so
    // the result must equal that of "1 2 OP_ADD", without the final 1.
    const std::string unlock = folder.write("unlock.script", "1 2\n# a comment\nOP_ADD\nBreakpoints\n1");
    const std::string lock = folder.write("lock.script", "OP_3 OP_EQUAL\n");
    const CMutableTransaction tx = two_by_two();
    txn_script_overrides links;
    links.insert({link_kind::input, 1}, unlock);
    links.insert({link_kind::output, 0}, lock);

    txn_file read;
    std::string error;
    // The hex still carries the scripts of tx, so the linked scripts found in the result can only
    // have come from the files.
    ASSERT_TRUE(parse_txn_file(format_txn_file(tx, links), read, error)) << error;
    EXPECT_EQ(read.links.links(), links.links());
    EXPECT_EQ(read.tx.inputs[1].unlocking_script, compile_script_text("1 2 OP_ADD").script);
    EXPECT_EQ(read.tx.outputs[0].locking_script, compile_script_text("OP_3 OP_EQUAL").script);
    // Positions without a link keep what the hex holds.
    EXPECT_EQ(read.tx.inputs[0], tx.inputs[0]);
    EXPECT_EQ(read.tx.outputs[1], tx.outputs[1]);
}

// The second line's script used to be applied under the first line's path,
// so a save and reload changed the transaction.
TEST(txn_file, a_second_link_for_the_same_input_is_ignored)
{
    script_folder folder;
    const std::string first = folder.write("first.script", "1\n");
    const std::string second = folder.write("second.script", "2\n");
    const CMutableTransaction tx = make_transaction(transaction_template::p2pkh);
    txn_file read;
    std::string error;
    // The third link names a file that does not exist, yet the read succeeds: a repeated key is
    // dropped without its file counting as a failure.
    const std::string text = encode_transaction_hex(tx) + "\ninput[0]=" + first + "\ninput[0]=" + second +
                             "\ninput[0]=" + (folder.path / "missing.script").string();
    ASSERT_TRUE(parse_txn_file(text, read, error)) << error;
    EXPECT_EQ(read.links.links().at({link_kind::input, 0}), first);
    EXPECT_EQ(read.tx.inputs[0].unlocking_script, compile_script_text("1").script);

    txn_file again;
    ASSERT_TRUE(parse_txn_file(format_txn_file(read.tx, read.links), again, error)) << error;
    EXPECT_EQ(again.tx, read.tx);
}

TEST(txn_file, reading_failures)
{
    script_folder folder;
    const std::string good = folder.write("good.script", "OP_1\n");
    const std::string bad = folder.write("bad.script", "OP_1\nOP_NOPE\n");
    const std::string other = folder.write("notes.txt", "OP_1\n");
    const std::string missing = (folder.path / "missing.script").string();
    const std::string directory = (folder.path / "dir.script").string();
    // The folder, the FIFO and the device link all end in ".script", so they get past the
    // extension check and fail at loading instead.
    std::filesystem::create_directory(directory);
    const std::string fifo = (folder.path / "fifo.script").string();
    // Without the FIFO its row would meet a missing file and expect the wrong message, so the test
    // stops here if it cannot be made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = (folder.path / "zero.script").string();
    std::filesystem::create_symlink("/dev/zero", device);
    const std::string hex = encode_transaction_hex(make_transaction(transaction_template::p2pkh));

    struct row {
        std::string text;
        std::string error;
    };
    const row rows[] = {
        {"", "Unable to decode transaction hex"},
        {"zz", "Unable to decode transaction hex"},
        {hex + "00", "Unable to decode transaction hex"},
        {hex + "\n\nnonsense\n", "Error on line 3: Unable to parse linked script"},
        {hex + "\ninput[0]=" + good + "\nnonsense\ninput[0]=" + missing, "Error on line 3: Unable to parse linked script"},
        {hex + "\ninput[5]=" + good, "Error on line 2: Transaction input - index is out of range."},
        {hex + "\noutput[1]=" + good, "Error on line 2: Transaction output - index is out of range."},
        {hex + "\ninput[0]=" + other, "Error on line 2: Extension not registered."},
        {hex + "\ninput[0]=" + missing, "Error on line 2: Unable to open the script file '" + missing + "'."},
        {hex + "\ninput[0]=" + directory, "Error on line 2: Unable to load script file '" + directory + "'."},
        // A FIFO used to block the reader and a device to be read forever.
        {hex + "\ninput[0]=" + fifo, "Error on line 2: Unable to load script file '" + fifo + "'."},
        {hex + "\ninput[0]=" + device, "Error on line 2: Unable to load script file '" + device + "'."},
        {hex + "\noutput[0]=" + good + "\ninput[0]=" + bad,
         "Error in script at line 3 in file '" + bad + "'. " + compile_script_text("OP_1\nOP_NOPE\n").message + "\n"},
        // Reading goes on after a failed link; the last failure is reported.
        {hex + "\ninput[0]=" + missing + "\ninput[7]=" + good + "\noutput[0]=" + good,
         "Error on line 3: Transaction input - index is out of range."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        txn_file read;
        std::string error;
        EXPECT_FALSE(parse_txn_file(r.text, read, error));
        EXPECT_EQ(error, r.error);
    }
}

TEST(txn_file, windows_line_ends_are_read)
{
    script_folder folder;
    const std::string good = folder.write("good.script", "OP_1\r\n");
    const CMutableTransaction tx = make_transaction(transaction_template::p2pkh);
    txn_file read;
    std::string error;
    // The carriage return after the hex must be stripped, or the transaction would not decode.
    ASSERT_TRUE(parse_txn_file(encode_transaction_hex(tx) + "\r\ninput[0]=" + good, read, error)) << error;
    EXPECT_EQ(read.links.links().at({link_kind::input, 0}), good);
}

TEST(txn_file, final_line_feeds_and_relative_links_are_read)
{
    script_folder folder;
    folder.write("lib/good.script", "OP_7\n");
    const CMutableTransaction tx = make_transaction(transaction_template::p2pkh);
    const std::string hex = encode_transaction_hex(tx);
    // One or two line feeds after the hex mean no links; the third text has a link whose path is
    // relative to the folder passed to the parser.
    for (const std::string& text : {hex + "\n", hex + "\n\n", hex + "\ninput[0]=lib/good.script\n"}) {
        SCOPED_TRACE(text);
        txn_file read;
        std::string error;
        ASSERT_TRUE(parse_txn_file(text, read, error, folder.path.string())) << error;
        const bool linked = !read.links.empty();
        // Compares two truth values, so it also checks that the unlinked texts do not end up with
        // the OP_7 script.
        EXPECT_EQ(read.tx.inputs[0].unlocking_script == compile_script_text("OP_7").script, linked);
        if (linked) {
            EXPECT_EQ(format_txn_file(read.tx, read.links, folder.path.string()),
                      encode_transaction_hex(read.tx) + "\ninput[0]=lib/good.script")
                << "the name stays relative";
        }
    }
}

TEST(txn_file, a_link_applies_at_once_or_not_at_all)
{
    script_folder folder;
    folder.write("good.script", "OP_7\n");
    folder.write("bad.script", "OP_NOPE\n");
    txn_file file{make_transaction(transaction_template::p2pkh), {}};
    // A copy, so that it still shows the old script if apply_link alters the transaction.
    const CScript before = file.tx.inputs[0].unlocking_script;
    const link_key key{link_kind::input, 0};

    const link_outcome failed = apply_link(file, key, "bad.script", folder.path.string());
    EXPECT_EQ(failed.failure, link_failure::does_not_compile);
    EXPECT_EQ(link_failure_text(failed, key, "bad.script", std::nullopt),
              "Error in script in file 'bad.script'. " + failed.compile_message + "\n");
    EXPECT_EQ(file.tx.inputs[0].unlocking_script, before);

    txn_file other{make_transaction(transaction_template::p2pkh), {}};
    EXPECT_EQ(apply_link(other, key, "good.script", folder.path.string()).failure, link_failure::none);
    EXPECT_EQ(other.tx.inputs[0].unlocking_script, compile_script_text("OP_7").script);
    // The table keeps the path joined to the folder, although the link was given as a relative
    // name.
    EXPECT_EQ(other.links.links().at(key), (folder.path / "good.script").string());
}

TEST(txn_script_overrides, removing_a_row_drops_its_link_and_moves_later_ones_up)
{
    txn_script_overrides links;
    links.insert({link_kind::input, 0}, "a");
    links.insert({link_kind::input, 1}, "b");
    links.insert({link_kind::input, 3}, "c");
    links.insert({link_kind::output, 1}, "d");
    // Input 1 loses its link, input 3 becomes input 2, and input 0 stays. Output 1 keeps its
    // position because only the given kind is renumbered.
    links.remove_row(link_kind::input, 1);
    const txn_script_overrides::table expected{
        {{link_kind::input, 0}, "a"}, {{link_kind::input, 2}, "c"}, {{link_kind::output, 1}, "d"}};
    EXPECT_EQ(links.links(), expected);
}
