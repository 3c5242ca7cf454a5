/*
 * Turns one input of a transaction into three files, an unlocking script, a locking script and a
 * spend that names both, and opens the spend as a document. The questions come before the first
 * write: what the input spends, where the spend goes, and whether existing files may be replaced;
 * a refusal at one of them returns with nothing written. The chosen spend path settles the folder
 * and the names of the two scripts. The scripts are written ahead of the spend, so a spend reaches
 * the disk only after both files it names.
 */
#include "documents/transaction/input_debugging.h"

#include "base/file_io.h"
#include "bitcoin/transaction_wire.h"
#include "documents/transaction/debug_input_dialog.h"
#include "resources/app_name.h"
#include "shell/view.h"
#include "shell/view_host.h"
#include "shell/view_readwriter.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "workbench/op_stepper.h"
#include "workbench/script_file.h"
#include "workbench/script_text.h"
#include "workbench/spend_file.h"
#include "workbench/stored_names.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace {

// Where the spend goes: beside the transaction, or where the user says.
std::optional<std::string> spend_path_for(view_host& host, const std::string& txn_path, std::size_t input)
{
    // Only the last extension is dropped before the input's number goes in: pay.txn with input 2
    // suggests pay.input2.spend, and pay.v1.txn suggests pay.v1.input2.spend.
    std::filesystem::path beside(txn_path);
    beside.replace_extension();
    const std::string suggested = beside.string() + ".input" + std::to_string(input) + ".spend";
    const message_box_answer answer = host.dialogs().message_box(
        &host.owner(),
        L"Debug input " + std::to_wstring(input) + L" as the spend '" + display_name_of(to_wide(suggested)) +
            L"', saved with its two scripts beside the transaction?\nNo chooses another place.",
        app_name, message_box_buttons::yes_no_cancel, message_box_icon::question);
    if (answer == message_box_answer::yes)
        return suggested;
    // No goes on to the file dialog; Cancel, or whatever else is neither Yes nor No, gives up the
    // whole command.
    if (answer != message_box_answer::no)
        return std::nullopt;
    file_dialog_request request;
    request.kind = file_dialog_request::mode::save;
    request.file_types = type_file_filters(L"Spend Files", L"spend");
    request.initial_type = own_type_filter;
    request.folder = to_wide(std::filesystem::path(txn_path).parent_path().string());
    request.options = path_must_exist;
    const auto chosen = host.dialogs().choose_file(&host.owner(), request);
    if (!chosen || chosen->empty())
        return std::nullopt;
    std::string path = to_narrow(*chosen);
    // The suffix is added, not swapped for one already typed: notes.txt becomes notes.txt.spend.
    if (!path.ends_with(".spend"))
        path += ".spend";
    return path;
}

// Files that exist already (an input debugged before) are replaced only
// when the user says so: they may hold edits.
bool may_replace(view_host& host, const std::vector<std::string>& paths)
{
    std::wstring existing;
    for (const std::string& path : paths) {
        // With an error_code the check reports failure by returning false instead of throwing, so
        // a path that cannot be examined is not listed.
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored))
            existing += L"\n" + to_wide(path);
    }
    if (existing.empty())
        return true;
    return host.dialogs().message_box(&host.owner(),
                                      L"These files exist already and will be replaced:" + existing +
                                          L"\n\nReplace them? An open tab of the spend is read again.",
                                      app_name, message_box_buttons::yes_no_default_no,
                                      message_box_icon::question) == message_box_answer::yes;
}

}  // namespace

void debug_transaction_input(view_host& host, const std::string& txn_path, const CMutableTransaction& tx,
                             std::size_t input, debug_input_entries& entries)
{
    debug_input_dialog ask(tx, input, entries, host.dialogs());
    if (host.dialogs().run_modal(ask, &host.owner()) != dialog_ok || !ask.spent())
        return;
    const std::optional<std::string> spend_path = spend_path_for(host, txn_path, input);
    if (!spend_path)
        return;

    // A reference, not a copy: `ask` must stay alive until the files' text has been built from it.
    const spent_output& spent = *ask.spent();
    // The folder is that of the chosen spend, not of the transaction, because the script names are
    // resolved against it below. The two folders differ when the user picked another place.
    const std::string folder = document_folder(*spend_path);
    const spend_file names = default_spend_names(*spend_path);
    // The spend names the .txn file, so that its runs check the transaction
    // as its tab shows it; one never saved is written in as hex.
    std::error_code ignored;
    const std::string transaction = std::filesystem::is_regular_file(txn_path, ignored)
                                        ? stored_name_for(txn_path, folder)
                                        : encode_transaction_hex(tx);
    const spend_context context{spend_transaction{transaction, static_cast<std::uint32_t>(input), spent.output.value},
                                spent.flags};
    // Each push of the unlocking script on a line of its own, to step one
    // by one; the locking script as one line.
    std::vector<std::string> unlocking_lines;
    for (const script_op& op : split_ops(tx.inputs[input].unlocking_script))
        unlocking_lines.push_back(op.text);
    const auto script_file_text = [](std::vector<std::string> lines) {
        return format_script_file({std::move(lines), {}});
    };
    // The pairs stand in writing order. The call of may_replace picks them by index to list the
    // spend first, so a change of order here must be carried over there.
    const std::pair<std::string, std::string> files[] = {
        {resolve_stored_name(names.unlocking, folder), script_file_text(unlocking_lines)},
        {resolve_stored_name(names.locking, folder),
         script_file_text({script_to_text(spent.output.locking_script, false)})},
        {*spend_path, format_spend_file(names, context)},
    };
    if (!may_replace(host, {files[2].first, files[0].first, files[1].first}))
        return;
    for (const auto& [path, content] : files) {
        std::string error;
        // The first failure ends the command: the files after it are not written and the spend is
        // not opened, while those written before it stay.
        if (!write_file_atomically(path, content, error)) {
            host.dialogs().message_box(&host.owner(),
                                       L"Unable to open file '" + to_wide(path) + L"' for saving.\n" + to_wide(error),
                                       app_name, message_box_buttons::ok);
            return;
        }
    }
    host.open_document(to_wide(*spend_path));
}
