#include "documents/spend/spend_view.h"

#include "bitcoin/echo_text.h"
#include "bitcoin/spend_file.h"
#include "documents/spend/spend_document.h"
#include "documents/spend/spend_listing_document.h"
#include "documents/spend/spend_properties_dlg.h"
#include "resources/resource_ids.h"
#include "shell/app_name.h"
#include "shell/drawing_resources.h"
#include "shell/view_host.h"
#include "toolkit/device_context.h"
#include "toolkit/menu.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <filesystem>
#include <utility>

namespace cmd = resource::command;

namespace {

// The rule between the two blocks.
constexpr colour boundary_colour = rgb(0, 120, 215);
constexpr int boundary_thickness = 2;

}  // namespace

spend_view::spend_view(view_host& host, std::wstring name, std::shared_ptr<spend_document> doc)
    : script_view(host, std::move(name), L"spend", doc, doc->listing)
{
}

spend_document& spend_view::spend() const
{
    return static_cast<spend_document&>(*debug_document());
}

void spend_view::loaded()
{
    script_view::loaded();
    caret_block_.reset();
    verdict_.clear();
    show_caret_block();
}

bool spend_view::command(int id, int code)
{
    if (id == cmd::properties) {
        edit_properties();
        update_commands();
        return true;
    }
    // A new run has no verdict yet.
    if ((id == cmd::start_debugging || id == cmd::step_over || id == cmd::step_into) && !session().debugging())
        verdict_.clear();
    return script_view::command(id, code);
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

void spend_view::run_ended(const debug_outcome& outcome)
{
    script_run_result result;
    if (!outcome.ok)
        result = {false, script_run_result::text_error, outcome.error};
    else
        result = check_conditionals_closed(*debug_document()->engine);
    verdict_ = to_wide(judge_spend(result, *debug_document()->engine).text);
    host().set_status_text(verdict_);
}

bool spend_view::paint(device_context& dc)
{
    script_view::paint(dc);
    // The rule lies along the top of the first locking line, or below the
    // last unlocking line when the locking block is empty.
    const multi_line& pane = code();
    const rect r = pane.rectangle();
    const int row = spend().listing->boundary();
    const int y = r.top + multi_line::top_margin + 1 + (row - pane.first_visible_row()) * pane.row_height();
    if (y - 1 < r.top || y > r.bottom)
        return true;
    dc.set_clip(r);
    dc.fill_rect({r.left, y - 1, r.right, y - 1 + boundary_thickness}, brush{boundary_colour});
    dc.remove_clip();
    return true;
}

bool spend_view::key_down(vkey key, key_modifiers modifiers)
{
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
    if (caret_block_ == block)
        return;
    caret_block_ = block;
    const spend_document& doc = spend();
    set_information(block == spend_block::unlocking ? L"Unlocking script: " + to_wide(doc.unlocking.file_name)
                                                    : L"Locking script: " + to_wide(doc.locking.file_name));
}

void spend_view::edit_properties()
{
    spend_document& doc = spend();
    spend_properties_dlg dlg(to_wide(doc.unlocking_path), to_wide(doc.locking_path), host().dialogs());
    if (host().dialogs().run_modal(dlg, &host().owner()) != dialog_ok)
        return;
    const auto show = [this](const std::wstring& text) {
        host().dialogs().message_box(&host().owner(), text, app_name, message_box_buttons::ok);
    };
    for (const std::wstring& name : {dlg.unlocking(), dlg.locking()})
        if (const std::string problem = spend_name_problem(to_narrow(name)); !problem.empty()) {
            show(to_wide(problem));
            return;
        }
    if (to_narrow(dlg.unlocking()) == doc.unlocking_path && to_narrow(dlg.locking()) == doc.locking_path)
        return;
    if (may_have_changes() &&
        host().dialogs().message_box(&host().owner(),
                                     L"The scripts will be read again from the files chosen, and your unsaved "
                                     L"changes to this spend will be lost. Continue?",
                                     app_name, message_box_buttons::yes_no, message_box_icon::question) !=
            message_box_answer::yes)
        return;
    std::string error;
    if (!doc.use_files(to_narrow(dlg.unlocking()), to_narrow(dlg.locking()), document_folder(to_narrow(name())),
                       error)) {
        show(to_wide(error));
        return;
    }
    loaded();
    // The old run's stacks and verdict were those of other scripts.
    debug_document()->engine->reset();
    stacks_cleared();
    host().set_status_text({});
    // The .spend file does not name the new files yet.
    set_may_have_changes(true);
    std::wstring missing;
    for (const auto& [name, path] : {std::pair{&doc.unlocking.file_name, &doc.unlocking_path},
                                     {&doc.locking.file_name, &doc.locking_path}}) {
        std::error_code ignored;
        if (!std::filesystem::exists(*path, ignored))
            missing += L"'" + to_wide(quoted_text(*name)) + L"' does not exist yet; it will be created when the "
                                                           L"spend is saved.\n";
    }
    if (!missing.empty())
        show(missing);
}
