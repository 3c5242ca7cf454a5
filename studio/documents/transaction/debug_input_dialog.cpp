/*
 * Asks for the output an input spends, starting from the entries the caller keeps and writing the
 * fields back to them when the dialog ends. The fields table pairs each control with its entry and
 * drives both directions, so the two cannot get out of step. OK parses the entries into spent_,
 * and the dialog closes only if that worked.
 */
#include "documents/transaction/debug_input_dialog.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/app_name.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "workbench/script_flag_text.h"

#include <tessel/script_flags.h>

namespace {

// Each field's control, and where it is remembered.
constexpr std::pair<int, std::wstring debug_input_entries::*> fields[] = {
    {resource::debug_previous, &debug_input_entries::previous},
    {resource::debug_amount, &debug_input_entries::amount},
    {resource::debug_locking, &debug_input_entries::locking},
    {resource::debug_flags, &debug_input_entries::flags},
};

}  // namespace

debug_input_dialog::debug_input_dialog(const CMutableTransaction& tx, std::size_t input,
                                       debug_input_entries& entries, user_dialogs& ui)
    : dialog(dialog_resource(resource::debug_input_dialog)), tx_(tx), input_(input), entries_(entries), ui_(ui)
{
}

void debug_input_dialog::dialog_initialisation()
{
    const OutputReference& spends = tx_.inputs[input_].previous_output;
    edit_control(items(), resource::debug_spends)
        .set_text(L"Input " + std::to_wstring(input_) + L" spends output " + std::to_wstring(spends.index) +
                  L" of transaction " + to_wide(hash_to_hex(spends.txid)) + L".");
    // Only an empty entry gets the defaults, so flags typed earlier stay, while flags the user
    // cleared come back as the defaults next time.
    if (entries_.flags.empty())
        entries_.flags = to_wide(flags_to_text(verify_default_flags));
    for (const auto& [id, entry] : fields)
        edit_control(items(), id).set_text(entries_.*entry);
}

void debug_input_dialog::keep_entries()
{
    for (const auto& [id, entry] : fields)
        entries_.*entry = edit_control(items(), id).text();
}

void debug_input_dialog::on_cancel()
{
    // Cancelling keeps the typed text for the next opening, but leaves spent_ empty.
    keep_entries();
}

bool debug_input_dialog::ok_allowed()
{
    // Must come first: read_spent_output works from entries_, not from the controls.
    keep_entries();
    std::string problem;
    // Assigned on every attempt, so a failed one leaves spent_ empty.
    spent_ = read_spent_output(tx_, input_, entries_, problem);
    if (!spent_)
        ui_.message_box(this, to_wide(problem), app_name, message_box_buttons::ok, message_box_icon::warning);
    return spent_.has_value();
}
