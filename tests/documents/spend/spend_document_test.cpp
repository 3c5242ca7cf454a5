/*
 * Checks how a pair of scripts, unlocking and locking, is read, edited, saved and run as one
 * spend. Tests put files in a scratch folder, open them into a view, then change the text through
 * a listing that shows the unlocking lines first and the locking lines after them. Listing rows
 * count across both blocks, while breakpoints in each block and in each file count from that
 * block's own first line, so many expected numbers differ by the length of the unlocking block.
 * Runs are driven by menu commands and judged by the status text, the engine's stacks and, in
 * places, the output of the command line tool.
 */
#include "spend_fixture.h"

#include "bitcoin/transaction_wire.h"
#include "workbench/transaction_text.h"

#include "run_tool.h"
#include "documents/spend/spend_breakpoint_adapter.h"
#include "toolkit/keys.h"

namespace cmd = resource::command;

namespace {

// The preimage 'secret' and its SHA-256.
const std::string hash_lock_locking =
    "# the hash of the preimage\n"
    "OP_SHA256\n"
    "32 0x2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b OP_EQUAL\n";

// Two lines, each a decimal push length followed by the bytes. The line count matters: it puts the
// first locking line at listing row 2.
const std::string p2pkh_unlocking =
    "71 0x3044022079be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f8179802201ebbe2e1bf8b0c1c3c5d7e4e8b21c1e7"
    "a0c1f29cc2bd0d22a0b06f8e0c7c55b441\n"
    "33 0x0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798\n";
// OP_CHECKSIG has a line to itself so that a failure there can be told by row from a failure of
// the hash comparison on the line before.
const std::string p2pkh_locking =
    "OP_DUP OP_HASH160 20 0x751e76e8199196d454941c45d1b3a323f1433bd6 OP_EQUALVERIFY\n"
    "OP_CHECKSIG\n";

}  // namespace

// A failed read must leave the document as a new view has it, even when one of the two scripts
// could have been read.
TEST_F(spend_fixture, reading_reports_what_is_missing_and_loads_nothing)
{
    // This script has both text and a breakpoint, so loading it by mistake would show in the lines
    // and in the marks checked below.
    write("u.script", "OP_1\nBreakpoints\n0");
    // A lone name with no line break gets the general read error, while a line break with nothing
    // after it gets the message about the locking script. In the binary case the first name is 6 +
    // 300 = 306 bytes long; the message shows 100 of them, the 6 and 94 of the x's, and counts the
    // other 206.
    const struct {
        std::string spend;
        std::wstring error;
    } cases[] = {
        {"u.script", L"Unable to read from file."},
        {"", L"The spend file is empty: it names no scripts."},
        {"u.script\n", L"No locking script filename specified."},
        {"\nu.script", L"No unlocking script filename specified."},
        {"missing.script\nu.script", L"Unable to open the unlocking script 'missing.script'"},
        {"u.script\nmissing.script", L"Unable to open the locking script 'missing.script'"},
        // A binary file read as a spend: its bytes are escaped and cut.
        {std::string("\x7f" "ELF\x02\x01", 6) + std::string(300, 'x') + "\nu.script",
         L"Unable to open the unlocking script '\\x7fELF\\x02\\x01" + std::wstring(94, L'x') + L"... (206 more bytes)'"},
    };
    for (const auto& c : cases) {
        write("test.spend", c.spend);
        EXPECT_EQ(open(), c.error) << c.spend;
        // A block with nothing loaded still has one empty line, so the expected list holds one
        // empty string.
        EXPECT_EQ(lines(doc().unlocking), std::vector<std::string>{""}) << "nothing is loaded";
        EXPECT_TRUE(doc().unlocking.marks->lines().empty());
    }
}

TEST_F(spend_fixture, saving_writes_all_three_files_and_reads_back_the_same)
{
    // The locking text already ends in a line break, so the word Breakpoints starts a line of its
    // own. The 2 below it is the third locking line, counted from 0, which is row 4 of the
    // listing.
    open_spend("# unlock\n'secret'\nBreakpoints\n1", hash_lock_locking + "Breakpoints\n2");
    EXPECT_EQ(lines(doc().unlocking), (std::vector<std::string>{"# unlock", "'secret'"}));
    EXPECT_EQ(marks(doc().locking), std::vector<unsigned>{2});
    EXPECT_EQ(view->information(), L"Unlocking script: u.script");

    // An edit in each block, and a breakpoint set through the listing.
    listing().set_line(1, "'Secret'");
    // Row 2 is the first locking line, because the unlocking block fills rows 0 and 1.
    listing().set_line(2, "# the hash");
    doc().breakpoint_set->add(3);
    EXPECT_EQ(save(), "u.script\nl.script") << "the names are written back as they were";
    EXPECT_EQ(contents("u.script"), "# unlock\n'Secret'\nBreakpoints\n1");
    EXPECT_EQ(contents("l.script"),
              "# the hash\nOP_SHA256\n32 0x2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b "
              "OP_EQUAL\nBreakpoints\n1\n2");

    // save() hands back the spend's text instead of storing it, so the .spend file is written
    // here. The two scripts are read from what the save put on disk.
    write("test.spend", "u.script\nl.script");
    ASSERT_EQ(open(), L"");
    EXPECT_EQ(lines(doc().unlocking), (std::vector<std::string>{"# unlock", "'Secret'"}));
    EXPECT_EQ(marks(doc().unlocking), std::vector<unsigned>{1});
    EXPECT_EQ(marks(doc().locking), (std::vector<unsigned>{1, 2}));
}

TEST_F(spend_fixture, a_script_that_cannot_be_saved_is_named)
{
    open_spend("1", "1");
    // A folder under the script's name makes the write fail whatever permissions the test runs
    // with.
    fs::remove(dir / "l.script");
    fs::create_directory(dir / "l.script");
    std::wstring error;
    // Passing an error string also tells save() not to expect success, which a plain save() does.
    save(&error);
    EXPECT_EQ(error, L"Unable to save the locking script to disk.\n'l.script' is a folder, not a regular file");

    // A line that would end the script is refused before either file is
    // written.
    fs::remove(dir / "l.script");
    // The folder had to go first, since this writes l.script as a regular file again.
    open_spend("1", "1");
    // This edit is the probe for the order of work: if the unlocking script were written before
    // the locking script was checked, u.script would hold OP_2 at the end.
    listing().set_line(0, "OP_2");
    listing().set_line(1, "Breakpoints");
    save(&error);
    EXPECT_EQ(error, L"The locking script's line 1 reads 'Breakpoints', which ends a script file; change it "
                     L"before saving");
    EXPECT_EQ(contents("u.script"), "1");
}

TEST_F(spend_fixture, breakpoints_are_numbered_across_the_boundary)
{
    // Three unlocking lines take rows 0 to 2, so the locking lines are rows 3 and 4, and the
    // breakpoint 0 in the locking file shows up as row 3.
    open_spend("1\n2\n3", "4\n5\nBreakpoints\n0");
    breakpoints& marks_of_listing = *doc().breakpoint_set;
    marks_of_listing.add(4);
    marks_of_listing.add(1);
    EXPECT_EQ(marks(doc().locking), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(marks(doc().unlocking), std::vector<unsigned>{1});
    EXPECT_EQ(marks_of_listing.count(), 3u);
    EXPECT_TRUE(marks_of_listing.contains(3));
    EXPECT_FALSE(marks_of_listing.contains(0));
    marks_of_listing.remove(3);
    EXPECT_EQ(marks(doc().locking), std::vector<unsigned>{1});
    EXPECT_EQ(listing().get_line(3).text, "4");
    EXPECT_EQ(listing().line_count(), 5);
}

TEST_F(spend_fixture, edits_stay_with_the_block_that_owns_the_line)
{
    open_spend("a\nb\nBreakpoints\n1", "c\nd\nBreakpoints\n0\n1");
    script_code_window& code = view->code();

    // Enter at the end of the last unlocking line extends the unlocking block.
    code.move_caret(1, 1);
    // The caret stands after b, so the new row belongs to the unlocking block even though it lies
    // right at the boundary. From here on the locking block starts at row 3.
    view->character(char_code::enter, no_modifiers);
    view->character(U'x', no_modifiers);
    EXPECT_EQ(lines(doc().unlocking), (std::vector<std::string>{"a", "b", "x"}));
    EXPECT_EQ(lines(doc().locking), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(marks(doc().locking), (std::vector<unsigned>{0, 1})) << "locking breakpoints keep their lines";
    EXPECT_EQ(view->information(), L"Unlocking script: u.script");

    // Enter at the start of the first locking line stays in the locking block.
    code.move_caret(3, 0);
    view->character(char_code::enter, no_modifiers);
    EXPECT_EQ(lines(doc().locking), (std::vector<std::string>{"", "c", "d"}));
    EXPECT_EQ(marks(doc().locking), (std::vector<unsigned>{0, 2})) << "as in a script, a split line keeps its mark";
    EXPECT_EQ(view->information(), L"Locking script: l.script");

    // Backspace at the start of the locking block joins its first line to
    // the unlocking block; undo and redo keep both blocks whole.
    code.move_caret(3, 0);
    // The first locking line is the empty one just made, so joining it leaves x unchanged. Its
    // mark disappears and the mark on d moves from 2 back to 1.
    view->character(char_code::backspace, no_modifiers);
    EXPECT_EQ(lines(doc().unlocking), (std::vector<std::string>{"a", "b", "x"}));
    EXPECT_EQ(lines(doc().locking), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(marks(doc().locking), std::vector<unsigned>{1});
    doc().breakpoint_set->add(3);
    code.move_caret(3, 0);
    view->character(char_code::backspace, no_modifiers);
    EXPECT_EQ(lines(doc().unlocking), (std::vector<std::string>{"a", "b", "xc"}));
    EXPECT_EQ(lines(doc().locking), (std::vector<std::string>{"d"}));
    EXPECT_EQ(marks(doc().locking), std::vector<unsigned>{0}) << "the joined line's mark goes, the rest move up";
    view->character(char_code::ctrl_z, no_modifiers);
    EXPECT_EQ(lines(doc().unlocking), (std::vector<std::string>{"a", "b", "x"}));
    EXPECT_EQ(lines(doc().locking), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(marks(doc().locking), (std::vector<unsigned>{0, 1})) << "undo puts the joined line's mark back";
    // Redo has to repeat the join in both blocks at once: c moves to the end of x and leaves the
    // locking block.
    view->character(char_code::ctrl_y, no_modifiers);
    EXPECT_EQ(lines(doc().unlocking), (std::vector<std::string>{"a", "b", "xc"}));
    EXPECT_EQ(lines(doc().locking), (std::vector<std::string>{"d"}));
    EXPECT_EQ(marks(doc().unlocking), std::vector<unsigned>{1});
}

TEST_F(spend_fixture, an_emptied_locking_block_takes_the_next_line_at_the_end)
{
    open_spend("a", "b");
    // Removing its only line leaves the locking block with no lines at all, unlike a newly opened
    // empty script, which has one empty line.
    listing().remove_line(1);
    ASSERT_EQ(doc().locking.lines->line_count(), 0);
    // Row 1 is both the end of the unlocking block and the start of the empty locking block. A
    // whole line inserted there goes to the locking block, where Enter at the end of an unlocking
    // line would extend the unlocking one.
    listing().insert_line(1, "c");
    EXPECT_EQ(lines(doc().unlocking), std::vector<std::string>{"a"});
    EXPECT_EQ(lines(doc().locking), std::vector<std::string>{"c"});
}

TEST_F(spend_fixture, create_names_the_scripts_after_the_spend_and_keeps_existing_ones)
{
    // An existing locking script is taken up as it is, carriage returns and all.
    write("new.locking.script", "OP_SHA256\r\nBreakpoints\r\n0");
    const std::wstring path = to_wide((dir / "new.spend").string());
    // Made directly, because open() uses the load command and then reads a .spend file, and here
    // there is none to read.
    view = std::static_pointer_cast<spend_view>(readwriter.create_view(host, path, cmd::create_spend));
    EXPECT_EQ(lines(doc().locking), std::vector<std::string>{"OP_SHA256"});
    EXPECT_EQ(marks(doc().locking), std::vector<unsigned>{0});
    EXPECT_EQ(save(), "new.unlocking.script\nnew.locking.script");
    // The unlocking script did not exist, so the save creates it: one empty line, then the heading
    // with no breakpoints under it.
    EXPECT_EQ(contents("new.unlocking.script"), "\nBreakpoints");
    // The lines are held without carriage returns, so finding them still in the file shows that
    // saving left an unedited script alone.
    EXPECT_EQ(contents("new.locking.script"), "OP_SHA256\r\nBreakpoints\r\n0") << "not rewritten";
}

TEST_F(spend_fixture, relative_names_are_found_beside_the_spend_after_a_move)
{
    write("a/lib/u.script", "'secret'");
    write("a/l.script", hash_lock_locking);
    write("a/test.spend", "lib/u.script\nl.script");
    // The folder moves with the spend and both scripts in it, so the names resolve only if they
    // are taken relative to the .spend file.
    fs::rename(dir / "a", dir / "b");
    ASSERT_EQ(open("b/test.spend"), L"");
    EXPECT_EQ(lines(doc().unlocking), std::vector<std::string>{"'secret'"});
    listing().set_line(0, "'Secret'");
    EXPECT_EQ(save(), "lib/u.script\nl.script");
    // The file had no Breakpoints heading before; an edited script is written with one even when
    // no breakpoint is set.
    EXPECT_EQ(contents("b/lib/u.script"), "'Secret'\nBreakpoints");

    // Saved elsewhere (Save As), the names lead to the same files from there.
    view->set_name(to_wide((dir / "elsewhere/copy.spend").string()));
    // The names are worked out again from the new place: out of elsewhere, then into b. Only the
    // view's name changed, and the scripts stay where they were.
    EXPECT_EQ(save(), "../b/lib/u.script\n../b/l.script");
}

TEST_F(spend_fixture, hash_lock_debugs_across_the_boundary_and_succeeds)
{
    // One unlocking line and three locking lines make four rows, so breakpoint 2 of the locking
    // script is row 3 of the listing.
    open_spend("'secret'", hash_lock_locking + "Breakpoints\n2");
    ASSERT_EQ(listing().line_count(), 4);
    // The first press starts the run and waits at row 0; the second continues from there.
    press(cmd::start_debugging);
    press(cmd::start_debugging);  // to the breakpoint on the hash line
    EXPECT_TRUE(view->session().debugging());
    EXPECT_EQ(view->session().current_line().value_or(0), 3);
    // A single 32-byte element means OP_SHA256 has replaced the 6-byte preimage that the unlocking
    // script pushed.
    EXPECT_EQ(doc().engine->main_stack.size(), 1u);
    EXPECT_EQ(doc().engine->main_stack[0].size(), 32u) << "the locking script runs on the unlocking script's stack";

    // Step Back undoes the last command as a whole. That command was a Continue from row 0, so the
    // run returns to row 0 with an empty stack and not to the row just above.
    press(cmd::step_back);
    EXPECT_EQ(view->session().current_line().value_or(0), 0);
    EXPECT_TRUE(doc().engine->main_stack.empty());
    press(cmd::start_debugging);
    // Steps over the last line, which compares the hashes and ends the run.
    press(cmd::step_over);
    EXPECT_FALSE(view->session().debugging());
    EXPECT_EQ(host.status_text, L"Spend succeeded");
    EXPECT_EQ(view->verdict(), L"Spend succeeded");
    // The verdict is told in the status bar and the view; no message box may appear for it.
    EXPECT_TRUE(host.script().messages().empty());

    press(cmd::start_debugging);
    EXPECT_EQ(view->verdict(), L"") << "a new run has no verdict yet";
    EXPECT_EQ(host.status_text, L"") << "and the status bar says none";

    // Step Back and Stop leave the end too, and the verdict goes with it.
    press(cmd::stop_debugging);
    run_to_end();
    ASSERT_EQ(host.status_text, L"Spend succeeded");
    // From the finished state this goes back into the run, so the run_to_end() after it resumes
    // and reaches the verdict a second time.
    press(cmd::step_back);
    EXPECT_EQ(host.status_text, L"");
    run_to_end();
    ASSERT_EQ(host.status_text, L"Spend succeeded");
    press(cmd::start_debugging);
    press(cmd::stop_debugging);
    EXPECT_EQ(host.status_text, L"");
}

TEST_F(spend_fixture, p2pkh_shape_fails_at_the_signature_check)
{
    // There is no transaction here for the signature to be checked against. The check therefore
    // fails, and with a signature that is not empty the failure stops the script at once.
    open_spend(p2pkh_unlocking, p2pkh_locking);
    run_to_end();
    EXPECT_EQ(host.status_text, L"Spend failed: locking script: Signature must be zero for failed CHECK(MULTI)SIG "
                                L"operation (signatures are checked only in a spend tied to a transaction)");
    // Two unlocking lines and one locking line come before it. Getting this far also shows that
    // the public key's hash matched on row 2.
    EXPECT_EQ(view->session().failed_line(), 3) << "the OP_CHECKSIG line";
}

TEST_F(spend_fixture, spends_a_node_rejects_fail_with_the_rule_they_break)
{
    // Each of these would leave true on one engine running both blocks as
    // one script, and each breaks a rule of how a node runs them.
    const struct {
        std::string unlocking, locking, flags, verdict;
    } cases[] = {
        {"1 OP_DROP 1", "1", "", "Spend failed: the unlocking script is not push-only"},
        {"1 OP_IF", "2 OP_ENDIF", "default",
         "Spend failed: OP_IF opened in the unlocking script is not closed there"},
        {"2 OP_TOALTSTACK", "OP_FROMALTSTACK 2 OP_EQUAL", "default",
         "Spend failed: locking script: Operation not valid with the current altstack size"},
        // OP_0 as the redeem script: its hash matches, and it leaves false.
        {"0x01 0x00", "OP_HASH160 20 0x9f7fd096d37ed2c0e3f7f0cfc924beef4ffceb68 OP_EQUAL", "",
         "Spend failed: the P2SH redeem script ends with false on the stack"},
    };
    for (const auto& c : cases) {
        write("u.script", c.unlocking);
        write("l.script", c.locking);
        write("test.spend", "u.script\nl.script" + (c.flags.empty() ? "" : "\nflags=" + c.flags));
        ASSERT_EQ(open(), L"");
        press(cmd::fast_execute);
        EXPECT_EQ(to_narrow(host.status_text), c.verdict) << c.unlocking << " / " << c.locking;
        // The tool reads the same file from disk, so its output must contain the same verdict and
        // its exit status must be 1.
        const tool_run tool = tessel({"run", (dir / "test.spend").string()});
        EXPECT_NE(tool.out.find(c.verdict), std::string::npos) << tool.out;
        EXPECT_EQ(tool.status, 1);
    }
}

TEST_F(spend_fixture, a_tied_spend_checks_its_signature_and_keeps_its_transaction)
{
    // The 2009 payment and the output it spends, from the examples.
    const fs::path examples = TESSEL_EXAMPLES;
    // The examples are copied so that the spend can name them relative to its own folder.
    fs::copy(examples / "first-payment.hex", dir / "first-payment.hex");
    for (const char* name : {"first-payment.unlocking.script", "first-payment.locking.script"})
        fs::copy(examples / "spends" / name, dir / name);
    // The amount is in satoshis, 50 coins. The flags ask for p2sh alone, which suits a signature
    // whose hash type is plain 0x01 with no fork id bit.
    const std::string tie = "transaction=first-payment.hex\ninput=0\namount=5000000000\nflags=p2sh";
    write("test.spend", "first-payment.unlocking.script\nfirst-payment.locking.script\n" + tie);
    ASSERT_EQ(open(), L"");

    // The signature check is the last line of the locking script and so the last row of the
    // listing.
    const int checksig = listing().line_count() - 1;
    press(cmd::start_debugging);
    EXPECT_EQ(view->information(), L"tied to first-payment.hex");
    // Stops just before the signature check, or earlier if the run ends, so a failing script
    // cannot keep the loop going.
    while (view->session().debugging() && view->session().current_line().value_or(0) < checksig)
        press(cmd::step_over);
    press(cmd::step_over);  // the OP_CHECKSIG line
    // Only the start is compared, as the digest follows it.
    EXPECT_TRUE(view->information().starts_with(L"Signature verified: hash type ALL (0x01), digest "))
        << to_narrow(view->information());
    EXPECT_EQ(host.status_text, L"Spend succeeded");
    EXPECT_EQ(save(), "first-payment.unlocking.script\nfirst-payment.locking.script\n" + tie)
        << "saving keeps the tie";

    // One byte of the signature changed: the check fails, for real.
    std::string signature = listing().get_line(1).text;
    // Counting from the end keeps clear of the hash type, the last byte of a signature. A 0
    // becomes 1 and anything else becomes 0, so the digit is sure to change and is still hex.
    char& digit = signature[signature.size() - 5];
    digit = digit == '0' ? '1' : '0';
    listing().set_line(1, signature);
    press(cmd::fast_execute);
    EXPECT_TRUE(host.status_text.starts_with(L"Spend failed: ")) << to_narrow(host.status_text);
}

// A run takes the transaction as its open tab shows it, unsaved changes
// included, and says which it took.
TEST_F(spend_fixture, a_run_uses_the_transaction_as_its_open_tab_shows_it)
{
    const fs::path examples = TESSEL_EXAMPLES;
    fs::copy(examples / "first-payment.hex", dir / "payment.txn");
    for (const char* name : {"first-payment.unlocking.script", "first-payment.locking.script"})
        fs::copy(examples / "spends" / name, dir / name);
    write("test.spend", "first-payment.unlocking.script\nfirst-payment.locking.script\ntransaction=payment.txn\n"
                        "input=0\namount=5000000000\nflags=p2sh");
    ASSERT_EQ(open(), L"");
    press(cmd::fast_execute);
    EXPECT_EQ(host.status_text, L"Spend succeeded");

    // The tab shows an output value changed, not yet saved.
    CMutableTransaction edited;
    // The changed transaction is made from the file's own, so the single difference between disk
    // and tab is one output value.
    ASSERT_TRUE(decode_transaction_hex(trim_blank(contents("payment.txn")), edited));
    // A signature of type ALL covers every output, so one satoshi less is enough to make it wrong.
    edited.outputs[1].value -= 1;
    // The host finds unsaved text by the full path. The file itself is not touched, so a run that
    // read the disk would still succeed.
    host.unsaved_texts[to_wide((dir / "payment.txn").string())] = encode_transaction_hex(edited);
    // The earlier run has ended, so this starts a new one and picks up the transaction at that
    // moment; the next press runs it to the end.
    press(cmd::start_debugging);
    EXPECT_EQ(view->information(), L"tied to payment.txn (unsaved changes)");
    press(cmd::start_debugging);
    EXPECT_EQ(host.status_text, L"Spend failed: the locking script ends with false on the stack");
    // With these flags a wrong signature makes the check push false instead of stopping the
    // script. The expected stack is one empty element, which is how false is held, and not an
    // empty stack.
    EXPECT_EQ(doc().engine->main_stack, (std::vector<std::vector<unsigned char>>{{}}))
        << "the stacks of the same run";
}

TEST_F(spend_fixture, a_spend_whose_transaction_is_missing_opens_without_it_and_says_why)
{
    open_spend("1", "1");
    // Replaces the spend file that open_spend() wrote, keeping its two scripts. The read must
    // still return no error; the problem is reported in a message.
    write("test.spend", "u.script\nl.script\ntransaction=gone.txn\ninput=0");
    ASSERT_EQ(open(), L"");
    EXPECT_EQ(host.script().messages().back().text,
              L"The spend opens without its transaction, so its signatures are not checked.\nUnable to open the "
              L"transaction 'gone.txn'");
    // The file gave no amount, and the save writes it out as 0.
    EXPECT_EQ(save(), "u.script\nl.script\ntransaction=gone.txn\ninput=0\namount=0") << "the tie is kept";
}

TEST_F(spend_fixture, studio_and_tool_give_the_same_verdict)
{
    // Covers a success, a false result, a failing check, an empty final stack, a script that stops
    // early, conditionals left open in either block, an unknown word and a value left on the
    // alternate stack.
    const struct {
        std::string unlocking, locking;
    } cases[] = {
        {"'secret'", hash_lock_locking},
        {"'guess'", hash_lock_locking},
        {p2pkh_unlocking, p2pkh_locking},
        {"1", "OP_DROP"},
        {"1\nOP_RETURN", "1"},
        {"1 OP_IF", "2 OP_ENDIF"},
        {"1", "1 OP_IF"},
        {"1", "OP_NOSUCH"},
        {"2 OP_TOALTSTACK", "OP_FROMALTSTACK 2 OP_EQUAL"},
    };
    for (const auto& c : cases) {
        open_spend(c.unlocking, c.locking);
        // The host outlives each view, so a verdict from the case before could otherwise pass for
        // this one's.
        host.status_text.clear();
        run_to_end();
        const tool_run tool = tessel({"run", (dir / "test.spend").string()});
        // Takes the last line of the output with its line break. The search starts two characters
        // from the end to skip that final break: in an 18-character output of a, a break, Spend
        // succeeded and a break, it finds index 1 and cuts from 2. With no earlier break the whole
        // output is taken.
        const std::string verdict = tool.out.substr(tool.out.rfind('\n', tool.out.size() - 2) + 1);
        EXPECT_EQ(to_narrow(host.status_text) + "\n", verdict) << c.unlocking << " / " << c.locking;
        EXPECT_EQ(tool.status, host.status_text == L"Spend succeeded" ? 0 : 1);

        // Fast Execute reaches the same verdict.
        open_spend(c.unlocking, c.locking);
        press(cmd::fast_execute);
        EXPECT_EQ(to_narrow(host.status_text) + "\n", verdict) << c.unlocking << " / " << c.locking;
    }
}

TEST_F(spend_fixture, properties_choose_the_files_and_reload_both_blocks)
{
    open_spend("1", "2");
    // Leaves a stack and a verdict behind, which the reload further down must clear.
    press(cmd::fast_execute);
    ASSERT_FALSE(doc().engine->main_stack.empty());
    ASSERT_FALSE(host.status_text.empty());
    write("other/u2.script", "'secret'\nBreakpoints\n0");
    EXPECT_TRUE(host.main_menu().submenu_titled(L"Scripts")->find(cmd::properties)->flags == 0) << "enabled in a spend view";
    const std::string unlocking = (dir / "other/u2.script").string();
    // Answers are set up before the command, because the dialog runs inside press(). This path is
    // what the Browse button will receive.
    host.script().answer_file(to_wide((dir / "other/new.script").string()));
    host.script().answer_dialog([&](dialog& d, dialog_items& controls) {
        // The dialog shows full paths, although the spend file stores names relative to itself.
        EXPECT_EQ(controls.text(resource::spend_unlocking), to_wide((dir / "u.script").string()));
        controls.set_text(resource::spend_unlocking, to_wide(unlocking));
        d.press(resource::spend_browse_locking);
        d.press(dialog_ok);
    });
    press(cmd::properties);
    EXPECT_EQ(lines(doc().unlocking), std::vector<std::string>{"'secret'"});
    EXPECT_EQ(marks(doc().unlocking), std::vector<unsigned>{0});
    EXPECT_EQ(lines(doc().locking), std::vector<std::string>{""}) << "a new file starts empty";
    EXPECT_EQ(host.script().messages().back().text,
              L"'other/new.script' does not exist yet; it will be created when the spend is saved.\n");
    EXPECT_TRUE(doc().engine->main_stack.empty()) << "the old run is gone";
    EXPECT_TRUE(host.status_text.empty()) << "and so is its verdict";
    EXPECT_TRUE(view->may_have_changes());
    EXPECT_EQ(save(), "other/u2.script\nother/new.script");
    // The file named in the dialog comes into being only at this save, with one empty line and no
    // breakpoints.
    EXPECT_EQ(contents("other/new.script"), "\nBreakpoints");

    // A name that a .spend file cannot hold is refused.
    host.script().answer_dialog([](dialog& d, dialog_items& controls) {
        // Names stand one to a line in a .spend file, so a name with a line break would be read
        // back as two.
        controls.set_text(resource::spend_locking, L"a\nb");
        d.press(dialog_ok);
        EXPECT_FALSE(d.ended());
        // The refused OK left the dialog open, so it has to be cancelled for the command to
        // return.
        d.press(dialog_cancel);
    });
    press(cmd::properties);
    EXPECT_EQ(host.script().messages().back().text,
              L"Locking script: A file name in a spend cannot hold a line break.");
    EXPECT_EQ(doc().locking.file_name, "other/new.script");
}

// A bad value in Spend Properties is named with its field, and the dialog
// stays open with everything typed; nothing of the spend changes, so Save
// keeps the transaction the spend held.
TEST_F(spend_fixture, properties_refuse_a_bad_value_and_keep_the_dialog_and_the_spend)
{
    // The transaction is given as hex in the spend itself and has a single input, which is why
    // input 5 is refused below.
    const std::string hex = "0200000001" + std::string(64, '1') + "00000000" + "0151" + "ffffffff" + "01" +
                            "0100000000000000" + "0151" + "00000000";
    open_spend("1", "1");
    write("test.spend", "u.script\nl.script\ntransaction=" + hex + "\ninput=0\namount=7");
    ASSERT_EQ(open(), L"");
    // The baseline is what a save gives before any dialog, so differences between the file as
    // typed and as written do not count.
    const std::string saved = save();
    // Text that is not hex, such as 02zz, is taken as a file name, while 0200 is hex and fails as
    // a transaction that is too short. The limit on the amount is 21,000,000 coins of 100,000,000
    // satoshis each.
    const struct {
        int field;
        std::wstring value;
        std::wstring message;
    } cases[] = {
        {resource::spend_transaction, L"/missing/file", L"Transaction: Unable to open the transaction '/missing/file'"},
        {resource::spend_transaction, L"02zz", L"Transaction: Unable to open the transaction '02zz'"},
        {resource::spend_transaction, L"0200",
         L"Transaction: The spend's transaction: Unable to decode transaction hex"},
        {resource::spend_input, L"5", L"Input: input 5 is not in the transaction, which has 1 input (counted from 0)"},
        {resource::spend_amount, L"99999999999999999999999999",
         L"Amount spent: the amount '99999999999999999999999999' is out of range: at most 2100000000000000 "
         L"satoshis (21,000,000 coins)"},
        {resource::spend_flags, L"p2sh,foo", L"Flags: the flags 'p2sh,foo' are not flag names (see tessel flags)"},
    };
    for (const auto& c : cases) {
        host.script().answer_dialog([&](dialog& d, dialog_items& controls) {
            // A second, harmless change goes in with each bad value. It must still be in the
            // dialog after the refusal, and must not reach the spend.
            controls.set_text(resource::spend_unlocking, L"typed.script");
            controls.set_text(c.field, c.value);
            d.press(dialog_ok);
            EXPECT_FALSE(d.ended()) << to_narrow(c.value);
            EXPECT_EQ(controls.focus(), c.field);
            EXPECT_EQ(controls.text(resource::spend_unlocking), L"typed.script") << "the other entries stay";
            EXPECT_EQ(controls.text(c.field), c.value);
            d.press(dialog_cancel);
        });
        press(cmd::properties);
        EXPECT_EQ(host.script().messages().back().text, c.message);
        // Equal text shows that neither the bad value nor the typed script name was taken over.
        EXPECT_EQ(save(), saved) << to_narrow(c.value);
    }
}
