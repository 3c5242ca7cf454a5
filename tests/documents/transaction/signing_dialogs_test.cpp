// Signing in the window's document model: the signing dialog signs an
// input of a template's transaction with a typed key and puts the signature
// in place; New Test Key and Template Keys give the keys' public data.

#include "bitcoin/base58.h"
#include "bitcoin/input_verifier.h"
#include "bitcoin/private_key.h"
#include "documents/document_types.h"
#include "documents/transaction/new_test_key_dialog.h"
#include "documents/transaction/sign_transaction_dialog.h"
#include "documents/transaction/template_keys_dialog.h"
#include "documents/transaction/transaction_templates.h"
#include "resources/resource_ids.h"
#include "scratch_folder.h"
#include "shell/main_window.h"
#include "shell/tessel_app.h"
#include "toolkit/event_loop.h"
#include "toolkit/clipboard.h"
#include "toolkit/scripted_dialogs.h"
#include "toolkit/text.h"
#include "workbench/script_flag_text.h"
#include "workbench/script_placeholders.h"

#include <tessel/hex.h>
#include <tessel/script_flags.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace resource;

namespace {

// Fixed keys, typed as the user would: 64 hex digits.
std::wstring typed_key(int n)
{
    // Key n is the digit n + 1 repeated 64 times, so key 0 is all ones. Only 0 to 8 give a digit.
    return std::wstring(64, static_cast<wchar_t>(L'1' + n));
}

std::vector<unsigned char> public_key(int n)
{
    std::string error;
    // The result of parse is dereferenced unchecked, which holds for the keys typed_key makes.
    // Both sides start from the same text, so this public key belongs to the key typed into the
    // dialog.
    return private_key::parse(to_narrow(typed_key(n)), error)->public_key();
}

std::wstring hex_of(const CScript& script)
{
    return to_wide(encode_hex(std::vector<unsigned char>(script.begin(), script.end())));
}

// What the user types into the signing dialog, and the buttons pressed.
struct signing {
    // The tests fill this struct by position, so the order of the fields matters: key, hash type,
    // amount, locking script, flags. Those left off keep their defaults.
    std::wstring key;
    std::wstring hash_type = L"ALL|FORKID";
    std::wstring amount = L"5000";
    std::wstring locking;
    std::uint32_t flags = verify_default_flags;
};

// Fills the fields, signs and inserts; returns the result line, or the
// warning the dialog gave.
std::wstring sign_and_insert(dialog& d, dialog_items& c, const signing& s, const scripted_dialogs& ui)
{
    // The scripted messages pile up over a test, so a warning shows as a growth of the count and
    // not as a non-empty list.
    const std::size_t warned = ui.messages().size();
    c.set_text(sign_key, s.key);
    c.set_text(sign_amount, s.amount);
    c.set_text(sign_locking, s.locking);
    c.set_text(sign_flags, to_wide(flags_to_text(s.flags)));
    // The type is picked by its shown text. If no entry matches, the earlier selection stays, with
    // no failure here.
    for (int i = 0; i < c.item_count(sign_hash_type); ++i)
        if (c.item_text(sign_hash_type, i) == s.hash_type)
            c.select(sign_hash_type, i);
    d.press(sign_button);
    // After a warning there is nothing to insert, so the function returns before the checks for a
    // successful signing.
    if (ui.messages().size() > warned)
        return ui.messages().back().text;
    // The field is emptied by a successful signing, so a second signature needs its key typed
    // again, as this helper does on each call.
    EXPECT_EQ(c.text(sign_key), L"") << "the key served one signing";
    EXPECT_TRUE(c.enabled(sign_insert));
    d.press(sign_insert);
    EXPECT_FALSE(c.enabled(sign_insert)) << "a signature goes in once";
    return c.text(sign_result);
}

}  // namespace

TEST(sign_transaction_dialog, offers_twelve_types_and_refuses_bad_fields_without_echoing_the_key)
{
    // Kept as the reference for the end of each case, which works on its own copy.
    const CMutableTransaction original = make_transaction(transaction_template::p2pkh);
    const std::wstring locking = hex_of(locking_template(lock_kind::p2pkh, {{public_key(0)}}));
    // Each row gives the text for the input field, the other fields, and the start of the expected
    // warning. Rows such as "Key: " check only that the right field is named. The last row's
    // message is empty, which matches whatever is returned, so that row rests on the checks after
    // it.
    const struct {
        const char* what;
        std::wstring input;
        signing typed;
        std::wstring message;
    } cases[] = {
        {"no input", L"", {typed_key(0), L"ALL|FORKID", L"5000", locking}, L"Input: a number from 0 to 0."},
        {"an input out of range", L"1", {typed_key(0), L"ALL|FORKID", L"5000", locking},
         L"Input: a number from 0 to 0."},
        {"no spent output", L"0", {typed_key(0), L"ALL|FORKID", L"", L""},
         L"Give the previous transaction, or the amount and the locking script of the output."},
        {"a locking script that does not read", L"0", {typed_key(0), L"ALL|FORKID", L"5000", L"OP_NOPE"},
         L"Locking script: "},
        {"no key", L"0", {L"", L"ALL|FORKID", L"5000", locking},
         L"Key: give the key to sign with, as WIF or 64 hex digits."},
        {"a key that is not hex or WIF", L"0", {L"KwntMbt59tTsj8xqpqYqRRWufyjGunvhSyeMo3NTYpFYzZbXJ5Hq", L"ALL|FORKID",
                                                 L"5000", locking},
         L"Key: not a key"},
        {"a key of zero", L"0", {std::wstring(64, L'0'), L"ALL|FORKID", L"5000", locking}, L"Key: "},
        {"SINGLE without its output, declined", L"0",
         {typed_key(0), L"SINGLE|FORKID", L"5000", locking}, L""},
    };
    for (const auto& c : cases) {
        CMutableTransaction tx = original;
        if (std::string(c.what).starts_with("SINGLE"))
            tx.outputs.clear();
        std::map<std::size_t, debug_input_entries> entries;
        scripted_dialogs ui;
        if (std::string(c.what).starts_with("SINGLE"))
            ui.answer_message(message_box_answer::no);
        bool changed = false;
        // Queued now and run when run_modal shows the dialog below, so the locals it refers to
        // must outlive that call.
        ui.answer_dialog([&](dialog& d, dialog_items& items) {
            EXPECT_EQ(items.item_count(sign_hash_type), 12);
            EXPECT_EQ(items.item_text(sign_hash_type, items.selection(sign_hash_type)), L"ALL|FORKID")
                << "the default flags need FORKID";
            EXPECT_EQ(items.text(sign_input), L"0") << "the only input";
            items.set_text(sign_input, c.input);
            const std::wstring said = sign_and_insert(d, items, c.typed, ui);
            EXPECT_TRUE(said.starts_with(c.message)) << c.what << ": " << to_narrow(said);
            // An empty string is found at position 0 of every text, so the row without a key would
            // fail this search.
            if (!c.typed.key.empty()) {
                EXPECT_EQ(said.find(c.typed.key), std::wstring::npos) << c.what;
            }
            EXPECT_FALSE(items.enabled(sign_insert)) << c.what;
            EXPECT_FALSE(d.ended()) << c.what;
            // A refusal leaves the dialog open, so it has to be closed for run_modal to return.
            d.press(dialog_ok);
        });
        sign_transaction_dialog d(tx, entries, 0, ui, [&] { changed = true; });
        ui.run_modal(d, nullptr);
        EXPECT_FALSE(changed) << c.what;
        // The inputs alone are compared, since the SINGLE row has had its outputs cleared and the
        // whole transaction would differ.
        EXPECT_EQ(tx.inputs, original.inputs) << c.what;
        // Fails if the SINGLE row never asked its question, as the prepared no would be left over.
        EXPECT_TRUE(ui.all_answers_used()) << c.what;
    }
}

TEST(sign_transaction_dialog, every_template_signs_inserts_and_verifies)
{
    // The signers are indexes for typed_key, and their number equals the signatures needed. For
    // the two-of-three cases they are in key order, the order in which OP_CHECKMULTISIG matches
    // signatures to keys.
    const struct {
        transaction_template kind;
        template_keys keys;
        std::vector<int> signers;
    } templates[] = {
        {transaction_template::p2pk, {{public_key(0)}}, {0}},
        {transaction_template::p2pkh, {{public_key(0)}}, {0}},
        {transaction_template::multisig, {{public_key(0), public_key(1), public_key(2)}, 2}, {0, 2}},
        {transaction_template::p2sh_multisig, {{public_key(0), public_key(1), public_key(2)}, 2}, {1, 2}},
    };
    // Plain ALL comes with the FORKID flag masked out of the defaults, because signing and
    // verifying must both use flags that suit the hash type. The cast keeps the complement an
    // unsigned 32-bit value.
    const std::pair<std::wstring, std::uint32_t> hash_types[] = {
        {L"ALL|FORKID", verify_default_flags},
        {L"NONE|FORKID|ANYONECANPAY", verify_default_flags},
        {L"SINGLE|FORKID", verify_default_flags},
        {L"ALL", verify_default_flags & ~std::uint32_t{flag_enable_forkid}},
    };
    for (const auto& t : templates)
        for (const auto& [hash_type, flags] : hash_types) {
            const std::string what = std::to_string(static_cast<int>(t.kind)) + " " + to_narrow(hash_type);
            CMutableTransaction tx = make_transaction(t.kind, t.keys);
            // The value equals the amount typed below. A FORKID signature covers the amount, so a
            // different number here would fail to verify.
            const TransactionOutput spent{5000, locking_template(*template_lock_kind(t.kind), t.keys)};
            std::map<std::size_t, debug_input_entries> entries;
            scripted_dialogs ui;
            int changes = 0;
            ui.answer_dialog([&](dialog& d, dialog_items& c) {
                // One dialog serves all the signers. With two of them the first signing leaves one
                // placeholder and the second gives "verified"; a single signer goes straight to
                // "verified". The text for one remaining placeholder fits because no template here
                // needs more than two signatures.
                for (std::size_t i = 0; i < t.signers.size(); ++i) {
                    const std::wstring said =
                        sign_and_insert(d, c, {typed_key(t.signers[i]), hash_type, L"5000", hex_of(spent.locking_script), flags}, ui);
                    EXPECT_EQ(said, i + 1 < t.signers.size()
                                        ? L"input 0: still holds 1 signature placeholder; sign it again with the next key"
                                        : L"input 0: verified")
                        << what;
                }
                // A key that is typed but not used must not sign on OK; the count of changes below
                // would then be one too high.
                c.set_text(sign_key, typed_key(1));  // typed, then left unused
                d.press(dialog_ok);
            });
            // No input is named here, unlike in the other tests, so the dialog has to settle on
            // the transaction's single input itself.
            sign_transaction_dialog d(tx, entries, std::nullopt, ui, [&] { ++changes; });
            ui.run_modal(d, nullptr);
            EXPECT_EQ(changes, static_cast<int>(t.signers.size())) << what;
            // Checked again from the transaction itself, so the test does not rest on the dialog's
            // own result line.
            EXPECT_TRUE(verify_input(hashed_transaction(tx), 0, spent, flags).ok) << what;
            EXPECT_EQ(signature_placeholders_in(tx.inputs[0].unlocking_script), 0u) << what;
            // The fields are remembered for the input, as Debug Input... gives them.
            EXPECT_EQ(entries[0].locking, hex_of(spent.locking_script)) << what;
            // A change of the output breaks the signature where the hash
            // type covers it.
            tx.outputs[0].value -= 1;
            // Input 0 signed with ALL or SINGLE covers output 0, so the new value must fail. NONE
            // covers no outputs and still verifies. The hashes are computed afresh because the
            // transaction has changed.
            EXPECT_EQ(verify_input(hashed_transaction(tx), 0, spent, flags).ok, hash_type.starts_with(L"NONE")) << what;
        }
}

TEST(sign_transaction_dialog, copy_puts_the_signature_on_the_clipboard_and_never_the_key)
{
    CMutableTransaction tx = make_transaction(transaction_template::p2pkh, {{public_key(0)}});
    std::map<std::size_t, debug_input_entries> entries;
    // The amount and locking script come in through the entries for input 0, so the dialog needs
    // only the key typed.
    entries[0].amount = L"5000";
    entries[0].locking = hex_of(locking_template(lock_kind::p2pkh, {{public_key(0)}}));
    scripted_dialogs ui;
    std::wstring signature;
    ui.answer_dialog([&](dialog& d, dialog_items& c) {
        EXPECT_EQ(c.text(sign_amount), L"5000") << "from what Debug Input... was given";
        EXPECT_TRUE(c.masked(sign_key));
        c.set_checked(sign_show_key, true);
        // Setting the check mark and notifying the dialog are two calls here; the masking is read
        // after both.
        d.press(sign_show_key, check_toggled);
        EXPECT_FALSE(c.masked(sign_key));
        c.set_text(sign_key, typed_key(0));
        d.press(sign_copy);  // nothing signed yet: nothing copied
        // The clipboard may still hold text from an earlier test, so this asks only that it is not
        // the key.
        EXPECT_NE(clipboard::text(), to_narrow(typed_key(0)));
        d.press(sign_button);
        signature = c.text(sign_signature);
        d.press(sign_copy);
        d.press(dialog_ok);
    });
    sign_transaction_dialog d(tx, entries, 0, ui, {});
    ui.run_modal(d, nullptr);
    // Stops here if nothing was signed, as an empty text could otherwise match an empty clipboard.
    ASSERT_FALSE(signature.empty());
    EXPECT_EQ(clipboard::text(), to_narrow(signature));
    EXPECT_EQ(tx, make_transaction(transaction_template::p2pkh, {{public_key(0)}})) << "Sign alone changes nothing";
}

TEST(template_keys_dialog, new_test_keys_fill_the_template_and_bad_keys_are_named)
{
    scripted_dialogs ui;
    std::wstring wif, shown_key, shown_hash;
    // This answer is for the keys dialog. The two queued after it are for the New Test Key
    // dialogs, which open from inside it on the button presses, so the queue order follows the
    // order of opening.
    ui.answer_dialog([&](dialog& d, dialog_items& c) {
        EXPECT_EQ(c.text(template_keys_needed), L"2");
        c.set_text(template_keys_keys, L"02abc");
        d.press(dialog_ok);
        EXPECT_FALSE(d.ended());
        // The bad entry is removed first, so the two new keys are the whole list and 3 signatures
        // are one too many.
        c.set_text(template_keys_keys, L"");
        d.press(template_keys_new_key);
        d.press(template_keys_new_key);
        c.set_text(template_keys_needed, L"3");
        d.press(dialog_ok);
        EXPECT_FALSE(d.ended()) << "3 of 2 keys";
        c.set_text(template_keys_needed, L"2");
        d.press(dialog_ok);
    });
    // Both answers write to the same strings, so what remains is the second key, compared with
    // keys[1] below.
    for (int i = 0; i < 2; ++i)
        ui.answer_dialog([&](dialog& d, dialog_items& c) {
            wif = c.text(test_key_wif);
            shown_key = c.text(test_key_public);
            shown_hash = c.text(test_key_hash);
            d.press(dialog_ok);
        });
    template_keys_dialog d(lock_kind::multisig, ui);
    ASSERT_EQ(ui.run_modal(d, nullptr), dialog_ok);
    // One message for each refused OK. The ASSERT guards the two indexed reads after it.
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_TRUE(ui.messages()[0].text.starts_with(L"Public keys: '02abc' is not a public key")) << to_narrow(ui.messages()[0].text);
    EXPECT_EQ(ui.messages()[1].text, L"Signatures needed: a number from 1 to 2, the number of keys.");

    // The last key shown is the second key given; its WIF is the key itself.
    ASSERT_EQ(d.keys().keys.size(), 2u);
    EXPECT_EQ(d.keys().needed, 2u);
    std::string error;
    const auto key = private_key::parse(to_narrow(wif), error);
    ASSERT_TRUE(key) << error;
    EXPECT_EQ(d.keys().keys[1], key->public_key());
    EXPECT_EQ(to_narrow(shown_key), encode_hex(key->public_key()));
    EXPECT_EQ(to_narrow(shown_hash), encode_hex(hash160(key->public_key())));
    EXPECT_NE(d.keys().keys[0], d.keys().keys[1]) << "each key is new";
}

// The whole program: a new P2PKH transaction locked to a new test key,
// signed with that key, saved, and the program ended with -trace. No file
// it wrote, nor the clipboard, holds the key in any form.
TEST(signing_in_the_studio, no_file_it_writes_holds_the_key)
{
    const scratch_folder sandbox;
    const std::filesystem::path documents = sandbox / "docs";
    std::filesystem::create_directories(documents);
    // The current folder belongs to the whole process, so it is saved here and put back after the
    // run.
    const std::filesystem::path previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(sandbox.path());  // where -trace puts its log

    scripted_dialogs ui;
    ui.answer_message(message_box_answer::yes);  // the terms
    const std::wstring txn = to_wide((documents / "pay.txn").string());
    ui.answer_file(txn);
    std::wstring wif, key_hash;
    // The dialog answers are queued in the order in which the program asks: Template Keys, then
    // New Test Key opened from within it, then Sign Transaction.
    ui.answer_dialog([](dialog& d, dialog_items&) {  // Template Keys
        d.press(template_keys_new_key);
        d.press(dialog_ok);
    });
    ui.answer_dialog([&](dialog& d, dialog_items& c) {  // New Test Key
        // Caught while the dialog is open; the signing answer below types this text in, and the
        // search at the end looks for it.
        wif = c.text(test_key_wif);
        key_hash = c.text(test_key_hash);
        d.press(dialog_ok);
    });
    std::wstring result;
    ui.answer_dialog([&](dialog& d, dialog_items& c) {  // Sign Transaction
        c.set_text(sign_key, wif);
        c.set_text(sign_amount, L"5000");
        // A P2PKH locking script in hex, with the key's hash between its fixed opening and closing
        // opcodes. It matches the key being typed, which is what lets the input verify.
        c.set_text(sign_locking, L"76a914" + key_hash + L"88ac");  // the coin spent pays to the same key
        d.press(sign_button);
        d.press(sign_insert);
        d.press(sign_copy);
        // Read before OK ends the dialog.
        result = c.text(sign_result);
        d.press(dialog_ok);
    });
    // The configuration, documents and instance paths all lie inside the sandbox, so the search
    // below covers what is written to them.
    studio_context context{ui,
                           [&] { return std::optional<std::wstring>(to_wide((sandbox / "config").string())); },
                           [&] { return std::optional<std::wstring>(to_wide(documents.string())); },
                           document_types(),
                           (sandbox / "instance").string()};
    tessel_app app(context);
    // Posted before run, which returns only when the program has ended; the task runs from the
    // event loop, once the window exists. Signing comes before saving so that the saved document
    // holds the signature, and Exit comes last to end the loop.
    post_task([&app] {
        main_window& window = *app.window();
        window.command(command::create_p2pkh, 0);
        window.command(command::sign, 0);
        window.command(command::save_file, 0);
        window.command(command::exit_program, 0);
    });
    EXPECT_EQ(app.run({"-trace"}), 0);
    // Done before the checks, because a failing ASSERT returns from the test and would leave later
    // tests in the sandbox folder.
    std::filesystem::current_path(previous_folder);

    EXPECT_EQ(result, L"input 0: verified");
    ASSERT_FALSE(wif.empty());
    std::vector<unsigned char> payload;
    ASSERT_TRUE(decode_base58check(to_narrow(wif), payload));
    // The decoded WIF holds a version byte and then the 32 bytes of the key, so bytes 1 to 32 are
    // taken.
    const std::string secret(payload.begin() + 1, payload.begin() + 33);
    // The three forms to look for are the WIF text, the raw bytes and the hex digits. The raw
    // bytes may include zeros, which a std::string holds and finds like other characters.
    const std::vector<std::string> forms{to_narrow(wif), secret,
                                         encode_hex(std::vector<unsigned char>(secret.begin(), secret.end()))};
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.path())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        // Binary mode keeps the bytes as they are on disk, as the raw form of the key needs.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const std::string& form : forms)
            EXPECT_EQ(written.find(form), std::string::npos) << entry.path();
    }
    // Guards against an empty search: with no files written, the loop above would pass without
    // looking at anything.
    EXPECT_GE(files, 3) << "the document, the configuration and the log were written";
    std::ifstream log(sandbox / "TesselStudio.log");
    const std::string logged{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    // Shows that the log recorded the commands, so the key's absence from it is not due to an
    // empty log.
    for (const char* line : {"command: P2PKH\n", "created ", "command: Save\n", "saved ", "command: Exit\n"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << " in\n" << logged;
    // The signing answer pressed Copy, so the clipboard was in use during the run. Having no text
    // counts as empty.
    for (const std::string& form : forms)
        EXPECT_EQ(clipboard::text().value_or("").find(form), std::string::npos);
    EXPECT_TRUE(ui.all_answers_used());
}

// Signing one input after another: inserting into the second leaves the
// first one's signature good, since no signature covers unlocking scripts.
TEST(sign_transaction_dialog, inserting_into_one_input_keeps_the_others_verified)
{
    const template_keys keys{{public_key(0)}};
    CMutableTransaction tx = make_transaction(transaction_template::p2pkh, keys);
    // The second input exists before the first signing, because ALL covers the previous outputs of
    // all inputs; adding it later would break the first signature. The new index makes the two
    // refer to different outputs.
    tx.inputs.push_back(tx.inputs[0]);
    tx.inputs[1].previous_output.index = 1;
    const TransactionOutput spent{5000, locking_template(lock_kind::p2pkh, keys)};
    std::map<std::size_t, debug_input_entries> entries;
    scripted_dialogs ui;
    // The input number is captured by value, since the loop variable is gone by the time the
    // answer runs.
    for (const std::size_t input : {0u, 1u})
        ui.answer_dialog([&, input](dialog& d, dialog_items& c) {
            EXPECT_EQ(c.text(sign_input), std::to_wstring(input));
            EXPECT_EQ(sign_and_insert(d, c, {typed_key(0), L"ALL|FORKID", L"5000", hex_of(spent.locking_script)}, ui),
                      L"input " + std::to_wstring(input) + L": verified");
            d.press(dialog_ok);
        });
    for (const std::size_t input : {0u, 1u}) {
        // Two dialogs in turn share the transaction and the entries. The change callback is empty,
        // and inserting has to work without one.
        sign_transaction_dialog d(tx, entries, input, ui, {});
        ui.run_modal(d, nullptr);
    }
    // Built after both insertions, so input 0 is verified again with input 1's unlocking script in
    // place.
    const hashed_transaction hashed(tx);
    for (const std::size_t input : {0u, 1u})
        EXPECT_TRUE(verify_input(hashed, input, spent, verify_default_flags).ok) << input;
}
