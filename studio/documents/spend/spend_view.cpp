/*
 * Shows a spend as one listing of two blocks and keeps the status bar, the information line and
 * the boundary rule in step with it. Most overrides let script_view do its work first and then
 * refresh what that may have changed: the verdict after a command, the block's file name after a
 * key or a click. The verdict and the signature checks come from the spend session, while the
 * scripts, flags and transaction come from the document. Changing the properties replaces document
 * state, so it also ends the current run.
 */
#include "documents/spend/spend_view.h"

#include "documents/spend/spend_document.h"
#include "documents/spend/spend_listing_document.h"
#include "documents/spend/spend_properties_dlg.h"
#include "resources/resource_ids.h"
#include "resources/app_name.h"
#include "resources/drawing_resources.h"
#include "shell/view_host.h"
#include "toolkit/device_context.h"
#include "toolkit/menu.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "workbench/echo_text.h"
#include "workbench/script_flag_text.h"
#include "workbench/spend_file.h"
#include "workbench/stored_names.h"

#include <filesystem>
#include <utility>

namespace cmd = resource::command;

namespace {

// The rule between the two blocks.
constexpr colour boundary_colour = rgb(0, 120, 215);
constexpr int boundary_thickness = 2;

}  // namespace

// The session factory holds its own shared pointer to the document, so the listing it reads cannot
// go away before the factory does.
spend_view::spend_view(view_host& host, std::wstring name, std::shared_ptr<spend_document> doc)
    : script_view(host, std::move(name), L"spend", doc, doc->listing,
                  [doc](const script_lines&, const breakpoints& marks, script_engine& engine) {
                      return std::make_unique<spend_session>(*doc->run_lines, marks, engine);
                  })
{
    // The constructor's parameters hide the members of the same name, hence this-> inside the
    // callback. The folder is worked out at each call, so it follows the view's current name.
    spend_run().set_tie_source([this](std::optional<spend_tie>& tie, std::string& error) {
        return spend().tie_for_run(
            document_folder(to_narrow(this->name())),
            [this](const std::string& path) { return this->host().unsaved_text(to_wide(path)); }, tie, error);
    });
}

void spend_view::untied(const std::string& why)
{
    host().dialogs().message_box(&host().owner(),
                                 L"The spend opens without its transaction, so its signatures are not checked.\n" +
                                     to_wide(quoted_text(why)),
                                 app_name, message_box_buttons::ok);
}

spend_document& spend_view::spend() const
{
    // The cast relies on the constructor, which accepts nothing but a spend_document as the view's
    // document.
    return static_cast<spend_document&>(*debug_document());
}

std::wstring spend_view::verdict() const
{
    const std::optional<spend_verdict>& verdict = spend_run().verdict();
    return verdict ? to_wide(verdict->text) : std::wstring();
}

void spend_view::loaded()
{
    script_view::loaded();
    // An empty caret_block_ equals neither block, so show_caret_block writes the file name again
    // even if the caret stays in the same block. The files may have changed though the block has
    // not.
    caret_block_.reset();
    show_verdict();
    show_caret_block();
}

bool spend_view::may_start()
{
    // The flags are passed on here and not when they are edited, so a start uses what the document
    // holds now. A spend without flags gets the default ones.
    spend_run().set_flags(spend().context.flags.value_or(verify_default_flags));
    return true;
}

bool spend_view::command(int id, int code)
{
    if (id == cmd::properties) {
        edit_properties();
        update_commands();
        return true;
    }
    // A command may move the run to its end or away from it, so the verdict is read again whatever
    // the id was.
    const bool handled = script_view::command(id, code);
    show_verdict();
    return handled;
}

void spend_view::show_verdict()
{
    const std::wstring text = verdict();
    if (!text.empty()) {
        host().set_status_text(text);
        showing_verdict_ = true;
    } else if (showing_verdict_) {
        // Clears the status bar only if a verdict was put there, so text from elsewhere is not
        // wiped by each command.
        host().set_status_text({});
        showing_verdict_ = false;
    }
}

void spend_view::update_commands()
{
    script_view::update_commands();
    commands_menu().enable(cmd::properties, true);
}

void spend_view::grey_commands()
{
    script_view::grey_commands();
    commands_menu().enable(cmd::properties, false);
}

void spend_view::ran(const debug_outcome& outcome, bool with_boxes)
{
    // The checks are taken even when they are not shown below.
    const std::vector<std::string> checks = spend_run().take_signature_checks();
    // A failure that Fast Execute put in the information line stays there.
    if (!checks.empty() && (outcome.ok || with_boxes)) {
        // One check is shown as it is; of three, the last is shown followed by " (the last of 3
        // checks)".
        const std::string count =
            checks.size() == 1 ? std::string() : " (the last of " + std::to_string(checks.size()) + " checks)";
        set_information(to_wide(checks.back() + count));
    }
}

void spend_view::run_ended(const debug_outcome&)
{
    show_verdict();
}

bool spend_view::paint(device_context& dc)
{
    script_view::paint(dc);
    // The rule lies along the top of the first locking line, or below the
    // last unlocking line when the locking block is empty.
    const multi_line& pane = code();
    const rect r = pane.rectangle();
    const int row = spend().listing->boundary();
    // Turns the boundary's row into a pixel position. With the boundary at row 12, the first
    // visible row 10 and rows 16 pixels high, it lies 32 pixels below the top of the first visible
    // row.
    const int y = r.top + multi_line::top_margin + 1 + (row - pane.first_visible_row()) * pane.row_height();
    // A boundary scrolled out of the pane has no rule to draw.
    if (y - 1 < r.top || y > r.bottom)
        return true;
    // Keeps a rule at the pane's bottom edge from spilling over what lies below it.
    dc.set_clip(r);
    dc.fill_rect({r.left, y - 1, r.right, y - 1 + boundary_thickness}, brush{boundary_colour});
    dc.remove_clip();
    return true;
}

bool spend_view::key_down(vkey key, key_modifiers modifiers)
{
    // The base class moves the caret, so the block can be compared only afterwards.
    const bool handled = script_view::key_down(key, modifiers);
    show_caret_block();
    return handled;
}

bool spend_view::character(char32_t code, key_modifiers modifiers)
{
    const bool handled = script_view::character(code, modifiers);
    show_caret_block();
    return handled;
}

bool spend_view::left_button_down(int x, int y)
{
    const bool handled = script_view::left_button_down(x, y);
    show_caret_block();
    return handled;
}

void spend_view::show_caret_block()
{
    const spend_block block = spend().listing->block_of(code().caret_row());
    // Writing only on a change of block leaves other text, such as a signature check, in the
    // information line while the caret moves within one block.
    if (caret_block_ == block)
        return;
    caret_block_ = block;
    const spend_document& doc = spend();
    set_information(block == spend_block::unlocking ? L"Unlocking script: " + to_wide(doc.unlocking.file_name)
                                                    : L"Locking script: " + to_wide(doc.locking.file_name));
}

// Works in a fixed order: ask, read the scripts, tie the transaction, drop the old run, mark the
// spend changed. Cancelling, or answering no, leaves the document as it was.
void spend_view::edit_properties()
{
    spend_document& doc = spend();
    const std::string folder = document_folder(to_narrow(name()));
    spend_properties_dlg dlg(fields_of(doc.unlocking_path, doc.locking_path, doc.context), folder, host().dialogs());
    if (host().dialogs().run_modal(dlg, &host().owner()) != dialog_ok)
        return;
    const auto show = [this](const std::wstring& text) {
        host().dialogs().message_box(&host().owner(), text, app_name, message_box_buttons::ok);
    };
    // Every value was checked before the dialog closed.
    const spend_properties_check& chosen = dlg.checked();
    const spend_context& context = chosen.context;
    std::string error;
    const bool new_files = chosen.unlocking != doc.unlocking_path || chosen.locking != doc.locking_path;
    // OK without any change keeps the current run and does not mark the spend as changed.
    if (!new_files && context == doc.context)
        return;
    // Only new files cause the scripts to be read again, so a change of transaction or flags alone
    // keeps unsaved edits and needs no question.
    if (new_files && may_have_changes() &&
        host().dialogs().message_box(&host().owner(),
                                     L"The scripts will be read again from the files chosen, and your unsaved "
                                     L"changes to this spend will be lost. Continue?",
                                     app_name, message_box_buttons::yes_no, message_box_icon::question) !=
            message_box_answer::yes)
        return;
    if (new_files) {
        // A failure ends the edit here, before the transaction is tied or the run is stopped.
        if (!doc.use_files(chosen.unlocking, chosen.locking, folder, error)) {
            show(to_wide(error));
            return;
        }
        loaded();
    }
    // A failed tie is reported but does not end the edit: the old run must still go, and the spend
    // still counts as changed.
    if (!doc.tie(context, folder, error))
        untied(error);
    // The old run's stacks and verdict belong to other scripts or another
    // transaction.
    session().stop();
    doc.engine->reset();
    stacks_cleared();
    show_verdict();
    invalidate();
    // The .spend file does not say this yet.
    set_may_have_changes(true);
    std::wstring missing;
    for (const auto& [file, path] : {std::pair{&doc.unlocking.file_name, &doc.unlocking_path},
                                     {&doc.locking.file_name, &doc.locking_path}}) {
        std::error_code ignored;
        // With an error_code, exists does not throw; a path that cannot be examined counts as not
        // existing.
        if (!std::filesystem::exists(*path, ignored))
            missing += L"'" + to_wide(quoted_text(*file)) + L"' does not exist yet; it will be created when the "
                                                           L"spend is saved.\n";
    }
    if (!missing.empty())
        show(missing);
}
