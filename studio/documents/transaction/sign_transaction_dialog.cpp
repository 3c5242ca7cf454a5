/*
 * Runs the signing dialog: the fields are filled at the start, and command() then routes the
 * controls to signing, inserting and copying. Signing reads the input number, the spent output,
 * the hash type and the key in that order, and stops at the first that is missing or wrong. A
 * success is stored in made_, from which Insert and Copy work, so later edits of the fields do not
 * alter what they use. input_ says under which input the spent-output fields are remembered, and
 * must be set before they are kept.
 */
#include "documents/transaction/sign_transaction_dialog.h"

#include "base/secret_buffer.h"
#include "bitcoin/input_signing.h"
#include "bitcoin/private_key.h"
#include "bitcoin/sighash_types.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/app_name.h"
#include "toolkit/clipboard.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "workbench/inserted_signature.h"
#include "workbench/script_flag_text.h"
#include "workbench/transaction_text.h"

#include <tessel/hex.h>
#include <tessel/script_flags.h>

namespace {

// Each spent-output field's control, and where it is remembered.
constexpr std::pair<int, std::wstring debug_input_entries::*> entry_fields[] = {
    {resource::sign_previous, &debug_input_entries::previous},
    {resource::sign_amount, &debug_input_entries::amount},
    {resource::sign_locking, &debug_input_entries::locking},
    {resource::sign_flags, &debug_input_entries::flags},
};

// The key as typed, moved into memory that is wiped; the field's copy is
// wiped at once. Nothing, with why (never the key), when it is no key.
std::optional<private_key> typed_key(std::wstring typed, std::string& problem)
{
    // The buffer refuses what exceeds its room; after the first refusal `fits` stays false and
    // nothing more is appended.
    secret_buffer secret;
    bool fits = true;
    for (const wchar_t c : typed) {
        const char byte = c < 0x80 ? static_cast<char>(c) : '?';  // no key form holds anything else
        fits = fits && secret.append({&byte, 1});
    }
    // Wiped ahead of the first return, so that a refused key does not stay in this string either.
    wipe_memory(typed.data(), typed.size() * sizeof(wchar_t));
    if (secret.trimmed().empty()) {
        problem = "Key: give the key to sign with, as WIF or 64 hex digits.";
        return std::nullopt;
    }
    std::optional<private_key> key = fits ? private_key::parse(secret.trimmed(), problem) : std::nullopt;
    // parse() was not called for an overlong key, so the reason is supplied here; the prefix below
    // makes it "Key: too long for a key."
    if (!fits)
        problem = "too long for a key";
    if (!key)
        problem = "Key: " + problem + ".";
    return key;
}

}  // namespace

// An index out of range counts as none given: with three inputs, 5 leaves the field empty, while
// with a single input it falls back to 0.
sign_transaction_dialog::sign_transaction_dialog(CMutableTransaction& tx,
                                                 std::map<std::size_t, debug_input_entries>& entries,
                                                 std::optional<std::size_t> input, user_dialogs& ui,
                                                 std::function<void()> changed)
    : dialog(dialog_resource(resource::sign_dialog)),
      tx_(tx),
      entries_(entries),
      input_(input && *input < tx.inputs.size() ? input
             : tx.inputs.size() == 1             ? std::optional<std::size_t>(0)
                                                 : std::nullopt),
      ui_(ui),
      changed_(std::move(changed))
{
}

void sign_transaction_dialog::dialog_initialisation()
{
    // The hash type's value travels with its list item, and sign() reads it from there.
    // show_choice() instead uses the item's position as an index into signing_choices(), so the
    // list must keep that order.
    dropdown types(items(), resource::sign_hash_type);
    for (const signing_choice& choice : signing_choices())
        types.set_item_data(types.add_string(to_wide(choice.name)), choice.value);
    if (input_)
        items().set_text(resource::sign_input, std::to_wstring(*input_));
    // Must come before the flags are read back below, since it puts them, or the defaults, into
    // their field.
    show_entries(input_);
    // The type the flags expect: ALL, with FORKID where signatures must use it.
    const auto flags = parse_flags(trim_blank(to_narrow(items().text(resource::sign_flags))));
    // Flags that do not parse count as having no FORKID, which selects plain ALL.
    const bool forkid = flags && (*flags & flag_enable_forkid) != 0;
    const auto choices = signing_choices();
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == (forkid ? SIGHASH_ALL | SIGHASH_FORKID : SIGHASH_ALL))
            items().select(resource::sign_hash_type, static_cast<int>(i));
    show_choice();
}

void sign_transaction_dialog::show_entries(std::optional<std::size_t> input)
{
    // A copy, so the default flags filled in below reach the map only when keep_entries() reads
    // the fields. Indexing the map creates an empty record for an input not asked about before.
    debug_input_entries shown = input ? entries_[*input] : debug_input_entries{};
    if (shown.flags.empty())
        shown.flags = to_wide(flags_to_text(verify_default_flags));
    for (const auto& [id, entry] : entry_fields)
        items().set_text(id, shown.*entry);
}

void sign_transaction_dialog::keep_entries()
{
    // Without a named input there is no record to file the text under, and it is dropped.
    if (!input_)
        return;
    debug_input_entries& kept = entries_[*input_];
    for (const auto& [id, entry] : entry_fields)
        kept.*entry = items().text(id);
}

void sign_transaction_dialog::on_ok()
{
    keep_entries();
}

// Cancel keeps the typed entries as OK does. It takes back no insertion, since insert() changes
// the caller's transaction directly.
void sign_transaction_dialog::on_cancel()
{
    keep_entries();
}

bool sign_transaction_dialog::command(int id, int code)
{
    switch (id) {
    case resource::sign_hash_type:
        // Other notifications of the dropdown are reported as not handled.
        if (code != selection_changed)
            return false;
        show_choice();
        return true;
    case resource::sign_show_key:
        items().set_masked(resource::sign_key, !items().checked(resource::sign_show_key));
        return true;
    case resource::sign_button:
        sign();
        return true;
    case resource::sign_insert:
        insert();
        return true;
    case resource::sign_copy:
        if (made_)
            clipboard::set_text(encode_hex(made_->signature));
        return true;
    default:
        return false;
    }
}

// The description of the chosen type, and the output a SINGLE signature
// covers: the one with the input's index.
void sign_transaction_dialog::show_choice()
{
    const int selected = items().selection(resource::sign_hash_type);
    const auto choices = signing_choices();
    // A negative selection means that nothing is chosen; the description is then blank.
    const bool valid = selected >= 0 && static_cast<std::size_t>(selected) < choices.size();
    items().set_text(resource::sign_description,
                     valid ? to_wide(choices[static_cast<std::size_t>(selected)].description) : L"");
    std::string ignored;
    const auto input = chosen_input(ignored);
    // The low five bits hold the base type, without the FORKID (0x40) and ANYONECANPAY (0x80)
    // bits: 0xc3 & 0x1f is 3, which is SINGLE.
    const bool single = valid && (choices[static_cast<std::size_t>(selected)].value & 0x1f) == SIGHASH_SINGLE;
    items().set_text(resource::sign_output, single && input ? std::to_wstring(*input) : L"");
}

std::optional<std::size_t> sign_transaction_dialog::chosen_input(std::string& problem) const
{
    const std::string text = trim_blank(to_narrow(items().text(resource::sign_input)));
    std::size_t input = 0;
    // At most nine digits, so the largest number, 999999999, fits even a 32-bit size_t. The loop
    // still runs over refused text, but its unsigned arithmetic may wrap without harm, because
    // `number` never turns true again.
    bool number = !text.empty() && text.size() < 10;
    for (const char c : text) {
        number = number && c >= '0' && c <= '9';
        input = input * 10 + static_cast<std::size_t>(c - '0');
    }
    if (number && input < tx_.inputs.size())
        return input;
    problem = tx_.inputs.empty() ? "Input: the transaction has no inputs to sign."
                                 : "Input: a number from 0 to " + std::to_string(tx_.inputs.size() - 1) + ".";
    return std::nullopt;
}

void sign_transaction_dialog::sign()
{
    std::string problem;
    const std::optional<std::size_t> input = chosen_input(problem);
    if (!input) {
        warn(problem);
        return;
    }
    // What is typed belongs to the input now named.
    input_ = input;
    keep_entries();
    // The index was checked by chosen_input(), as read_spent_output requires. It reads the record
    // just kept, not the fields.
    const std::optional<spent_output> spent = read_spent_output(tx_, *input, entries_[*input], problem);
    if (!spent) {
        warn(problem);
        return;
    }
    const int selected = items().selection(resource::sign_hash_type);
    if (selected < 0) {
        warn("SIGHASH flag: choose a hash type.");
        return;
    }
    // The key is fetched last, so a mistake in another field is reported without taking it out of
    // its control.
    const std::optional<private_key> key = typed_key(items().text(resource::sign_key), problem);
    if (!key) {
        warn(problem);
        return;
    }
    signing_request request{*input, spent->output,
                            static_cast<unsigned char>(items().item_data(resource::sign_hash_type, selected)),
                            spent->flags};
    // The first attempt goes without confirmation. If it comes back asking for one and the user
    // agrees, the same request is repeated with the confirmation set, while the key is still at
    // hand.
    signing_outcome signed_ = sign_input(tx_, request, *key);
    if (!signed_.signature && signed_.needs_confirmation &&
        ui_.message_box(this, to_wide(signed_.problem + "\n\nSign it all the same?"), app_name,
                        message_box_buttons::yes_no, message_box_icon::warning) == message_box_answer::yes) {
        request.confirmed_single_without_output = true;
        signed_ = sign_input(tx_, request, *key);
    }
    if (!signed_.signature) {
        // When a confirmation was wanted, the user has already seen the problem in the question,
        // so no has to bring no second message.
        if (!signed_.needs_confirmation)
            warn(signed_.problem);
        return;
    }
    // The key served its one signing.
    items().set_text(resource::sign_key, L"");
    // The output and flags are stored with the signature, so that Insert verifies against what was
    // signed. A new signing replaces the earlier one and enables Insert again.
    made_ = made_signature{*input, std::move(*signed_.signature), key->public_key(), *spent};
    items().set_text(resource::sign_signature, to_wide(encode_hex(made_->signature)));
    items().set_text(resource::sign_result, L"Signed input " + std::to_wstring(*input) +
                                                L". Insert puts the signature into its unlocking script.");
    items().enable(resource::sign_insert, true);
    items().enable(resource::sign_copy, true);
}

void sign_transaction_dialog::insert()
{
    // The index is checked again because the transaction is the caller's and is held by reference.
    if (!made_ || made_->input >= tx_.inputs.size())
        return;
    const inserted_signature result = insert_and_verify(tx_, made_->input, made_->signature, made_->pubkey,
                                                        made_->spent.output, made_->spent.flags);
    std::string said = inserted_signature_text(made_->input, result);
    if (result.put.appended)
        said += " (it held no signature placeholder: the signature was pushed at its end)";
    items().set_text(resource::sign_result, to_wide(said));
    // Once in, the same signature goes in no second time.
    items().enable(resource::sign_insert, false);
    // Called after the transaction has changed; an empty std::function would throw if called,
    // hence the test.
    if (changed_)
        changed_();
}

void sign_transaction_dialog::warn(const std::string& text)
{
    ui_.message_box(this, to_wide(text), app_name, message_box_buttons::ok, message_box_icon::warning);
}
