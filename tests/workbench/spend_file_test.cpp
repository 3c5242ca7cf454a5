/*
 * Checks how a spend is read and written: text whose first two lines name an unlocking and a
 * locking script, with optional lines that tie it to a transaction and give flags. Some tests work
 * on the text alone, while those on the fixture make real files in a scratch folder and look names
 * up from the spend's folder. Failing reads start from known values in their results, to show that
 * an error leaves them untouched. Written text is compared exactly and, for the optional lines,
 * read back again.
 */
#include "scratch_folder.h"
#include "workbench/spend_file.h"

#include <tessel/script_flags.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A text and what reading it gives; the names are compared for texts that read without error.
struct parse_case {
    std::string text;
    std::string error;  // empty when the text reads
    spend_file names;
};

// GoogleTest builds a new fixture object for each test, so the tests do not share a scratch
// folder.
class spend_folder_test : public ::testing::Test {
protected:
    // Tests change into the folder; leave it before it goes.
    void TearDown() override { fs::current_path(fs::temp_directory_path()); }
    // Makes the parent folders first, so tests can name nested files directly. Binary mode keeps
    // line ends as given, and the temporary stream closes at the end of its statement, so the file
    // is complete when the test reads it.
    void write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    scratch_folder scratch_;
    // Initialised from scratch_, so it must stay declared after it: members are initialised in
    // order of declaration.
    const fs::path dir_ = scratch_.path();
};

}  // namespace

TEST(spend_file, reads_two_names_or_says_what_is_missing)
{
    // A third line is accepted here even when it says "ignored"; parse_spend_context is what
    // refuses such a line. One name without a line break and one name followed by a break give
    // different errors.
    const std::vector<parse_case> cases = {
        {"u.script\nl.script", "", {"u.script", "l.script"}},
        {"u.script\r\nl.script\r\nignored", "", {"u.script", "l.script"}},
        // every carriage return ending a name goes: one kept would be lost on the next save
        {"u.script\r\r\nl.script\r\r", "", {"u.script", "l.script"}},
        {"/abs/u.script\n../l.script\n", "", {"/abs/u.script", "../l.script"}},
        {"", "The spend file is empty: it names no scripts.", {}},
        {"u.script", "Unable to read from file.", {}},
        {"u.script\n", "No locking script filename specified.", {}},
        {"\nl.script", "No unlocking script filename specified.", {}},
        {"\n", "No unlocking script filename specified.", {}},
    };
    for (const parse_case& c : cases) {
        // Known values, so that a failed read which had already stored a name would show.
        spend_file names{"before", "before"};
        std::string error;
        const bool ok = parse_spend_file(c.text, names, error);
        EXPECT_EQ(ok, c.error.empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        if (ok) {
            EXPECT_EQ(names.unlocking, c.names.unlocking) << c.text;
            EXPECT_EQ(names.locking, c.names.locking) << c.text;
            // Names are joined by a plain line feed with none at the end, whatever line ends the
            // text had.
            EXPECT_EQ(format_spend_file(names), names.unlocking + "\n" + names.locking);
        } else {
            EXPECT_EQ(names.unlocking, "before") << "a failed read leaves the names alone";
        }
    }
}

TEST(spend_file, names_a_new_spend_after_itself)
{
    // The folder and the last extension are dropped, so the two names are relative to wherever the
    // spend lies.
    const spend_file names = default_spend_names("/home/u/spends/hashlock.spend");
    EXPECT_EQ(names.unlocking, "hashlock.unlocking.script");
    EXPECT_EQ(names.locking, "hashlock.locking.script");
    // A name without an extension is used whole.
    EXPECT_EQ(default_spend_names("odd").unlocking, "odd.unlocking.script");
    // The format holds one name to a line, so a line break inside a name would read back as two
    // names.
    EXPECT_EQ(spend_name_problem("a\nb"), "A file name in a spend cannot hold a line break.");
    EXPECT_EQ(spend_name_problem(""), "No file is named.");
    EXPECT_EQ(spend_name_problem("x y.script"), "");
}

TEST_F(spend_folder_test, relative_names_follow_the_folder_when_it_moves)
{
    write(dir_ / "a/s.unlocking.script", "'secret'\nBreakpoints");
    write(dir_ / "a/lib/lock.script", "OP_SHA256\nBreakpoints\n0");
    const spend_file names{"s.unlocking.script", "lib/lock.script"};
    // The files are now reachable only through the new folder, which is the one handed to the read
    // below.
    fs::rename(dir_ / "a", dir_ / "moved");
    fs::current_path(dir_);  // the working directory holds neither file

    script_file unlocking, locking;
    std::string error;
    ASSERT_TRUE(read_spend_scripts(names, (dir_ / "moved").string(), unlocking, locking, error)) << error;
    EXPECT_EQ(unlocking.lines, std::vector<std::string>{"'secret'"});
    EXPECT_EQ(locking.lines, std::vector<std::string>{"OP_SHA256"});
    EXPECT_EQ(locking.breakpoints, std::set<std::uint64_t>{0});
}

TEST_F(spend_folder_test, falls_back_to_the_working_directory_and_names_what_it_cannot_open)
{
    write(dir_ / "cwd/u.script", "1");
    write(dir_ / "spends/l.script", "2");
    fs::current_path(dir_ / "cwd");
    const std::string folder = (dir_ / "spends").string();
    // Present in the working directory but not in the spend's folder, so the name comes back as it
    // is.
    EXPECT_EQ(resolve_stored_name("u.script", folder), "u.script");
    EXPECT_EQ(resolve_stored_name("l.script", folder), (dir_ / "spends/l.script").string());
    // A name found in neither place resolves to the spend's folder, which is where a new file
    // belongs.
    EXPECT_EQ(resolve_stored_name("new.script", folder), (dir_ / "spends/new.script").string());
    EXPECT_EQ(resolve_stored_name("/x/y.script", folder), "/x/y.script");

    script_file unlocking{{"kept"}, {}}, locking{{"kept"}, {}};
    std::string error;
    // The unlocking script can be read here and the locking script cannot, so storing the first
    // before trying the second would break the check on "kept".
    EXPECT_FALSE(read_spend_scripts({"u.script", "missing.script"}, folder, unlocking, locking, error));
    EXPECT_EQ(error, "Unable to open the locking script 'missing.script'");
    EXPECT_EQ(unlocking.lines, std::vector<std::string>{"kept"}) << "nothing is loaded when one file fails";
    EXPECT_FALSE(read_spend_scripts({"gone.script", "l.script"}, folder, unlocking, locking, error));
    EXPECT_EQ(error, "Unable to open the unlocking script 'gone.script'");
    // A name from someone else's spend that leads to a folder, a FIFO or a
    // device is refused before it is opened, rather than blocking or never
    // ending.
    ASSERT_EQ(::mkfifo((dir_ / "spends/fifo.script").c_str(), 0600), 0);
    // The link points at a device that gives zeros without end, so the kind of file has to be
    // judged by the link's target.
    fs::create_symlink("/dev/zero", dir_ / "spends/zero.script");
    // Taken from the spends folder, "../spends" leads back to that folder itself.
    for (const char* name : {"../spends", "fifo.script", "zero.script"}) {
        EXPECT_FALSE(read_spend_scripts({name, "l.script"}, folder, unlocking, locking, error)) << name;
        EXPECT_EQ(error, "Unable to open the unlocking script '" + std::string(name) + "'");
    }
    EXPECT_EQ(unlocking.lines, std::vector<std::string>{"kept"});
}

TEST_F(spend_folder_test, stores_names_relative_to_the_spend)
{
    const std::string folder = (dir_ / "spends").string();
    EXPECT_EQ(stored_name_for((dir_ / "spends/x.script").string(), folder), "x.script");
    // The "sub/.." part cancels out. None of the files named in this test is created, so a name
    // can be stored before its file exists.
    EXPECT_EQ(stored_name_for((dir_ / "spends/sub/../lib/x.script").string(), folder), "lib/x.script");
    EXPECT_EQ(stored_name_for((dir_ / "other/x.script").string(), folder), "../other/x.script");
    // Without a folder there is nothing to be relative to, and the absolute name stays.
    EXPECT_EQ(stored_name_for("/x.script", ""), "/x.script");
}

// What the optional lines read as shows in what format_spend_file writes
// back after the two names.
TEST(spend_file, optional_lines_tie_the_spend_to_a_transaction_and_give_its_flags)
{
    const struct {
        std::string lines;    // after "u\nl\n"
        std::string error;    // empty when the lines read
        std::string written;  // what format_spend_file writes after "u\nl"
    } cases[] = {
        {"", "", ""},
        {"\n\r\n", "", ""},
        {"transaction=payment.txn\r\ninput=1\namount=5000\n", "", "\ntransaction=payment.txn\ninput=1\namount=5000"},
        {"amount=5000\ninput=1\ntransaction=payment.txn", "", "\ntransaction=payment.txn\ninput=1\namount=5000"},
        {"transaction=0100", "", "\ntransaction=0100\ninput=0\namount=0"},
        {"flags=p2sh,null_fail", "", "\nflags=p2sh,null_fail"},
        {"flags=0", "", "\nflags=0"},
        {"ignored", "Line 3 of the spend: expected transaction=, input=, amount= or flags=, not 'ignored'", ""},
        {"\ntransaction=", "Line 4 of the spend: expected transaction=, input=, amount= or flags=, not 'transaction='",
         ""},
        {"transaction=t\ninput=-1", "Line 4 of the spend: the input '-1' is not an input number", ""},
        {"transaction=t\namount=1.5", "Line 4 of the spend: the amount '1.5' is not a whole number of satoshis", ""},
        {"flags=fast", "Line 3 of the spend: the flags 'fast' are not flag names (see tessel flags)", ""},
        {"input=1", "The spend names an input or an amount but no transaction.", ""},
    };
    for (const auto& c : cases) {
        spend_context context;
        // Set beforehand for two reasons: a failed read must keep the 7, and a successful read
        // without a flags line must clear it, or flags would show up in the written text.
        context.flags = 7;
        std::string error;
        EXPECT_EQ(parse_spend_context("u\nl\n" + c.lines, context, error), c.error.empty()) << c.lines;
        EXPECT_EQ(error, c.error) << c.lines;
        if (!c.error.empty()) {
            EXPECT_EQ(context.flags, 7u) << "a failed read leaves the context alone";
            continue;
        }
        const std::string written = format_spend_file({"u", "l"}, context);
        EXPECT_EQ(written, "u\nl" + c.written);
        spend_context reread;
        EXPECT_TRUE(parse_spend_context(written, reread, error));
        // Writing must lose nothing: what is read back equals the context it was written from.
        EXPECT_EQ(reread, context) << c.lines;
    }

    spend_context context;
    std::string error;
    ASSERT_TRUE(parse_spend_context("u\nl\ntransaction=t.txn\ninput=2\namount=7\nflags=p2sh", context, error));
    EXPECT_EQ(context.transaction->transaction, "t.txn");
    EXPECT_EQ(context.transaction->input, 2u);
    EXPECT_EQ(context.transaction->amount, 7);
    // The flags are optional, so no flags line differs from "flags=0", which is written back as
    // such.
    EXPECT_EQ(context.flags, std::optional<std::uint32_t>(flag_p2sh));
}

TEST_F(spend_folder_test, reads_the_transaction_beside_the_spend_or_says_why_not)
{
    // Version 1, one input spending output 0 of an all-zero id, one output
    // of 0 satoshis with an empty script, lock time 0.
    const std::string hex = "0100000001" + std::string(64, '0') + "00000000" + "00" + "ffffffff" + "01" +
                            "0000000000000000" + "00" + "00000000";
    // The line feed after the hex must not stop the file from being decoded.
    write(dir_ / "spends/payment.hex", hex + "\n");
    const std::string folder = (dir_ / "spends").string();
    CMutableTransaction tx;
    std::string error;
    EXPECT_TRUE(read_spend_transaction({"payment.hex", 0, 0}, folder, tx, error)) << error;
    EXPECT_EQ(tx.inputs.size(), 1u);
    // The hex itself may stand where a file name would.
    EXPECT_TRUE(read_spend_transaction({hex, 0, 0}, folder, tx, error)) << error;

    // Input numbers start at 0, so input 1 is already past the end of a transaction with one
    // input. "0100" counts as hex rather than a file name and is too short to decode, hence the
    // different message.
    const struct {
        spend_transaction tie;
        std::string error;
    } cases[] = {
        {{"missing.txn", 0, 0}, "Unable to open the transaction 'missing.txn'"},
        {{"payment.hex", 1, 0}, "The spend's input 1 is not in the transaction, which has 1 input"},
        {{"0100", 0, 0}, "The spend's transaction: Unable to decode transaction hex"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(read_spend_transaction(c.tie, folder, tx, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}
