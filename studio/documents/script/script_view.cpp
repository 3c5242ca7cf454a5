#include "documents/script/script_view.h"

#include "resources/resource_ids.h"
#include "shell/multi_line_document.h"
#include "shell/execution_stopwatch.h"
#include "shell/view_host.h"
#include "toolkit/menu.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

namespace cmd = resource::command;

script_view::script_view(view_host& host, std::wstring name, std::shared_ptr<debugger_document> doc,
                         std::shared_ptr<multi_line_document> listing)
    : script_view(host, std::move(name), L"script", std::move(doc), std::move(listing))
{
}

script_view::script_view(view_host& host, std::wstring name, std::wstring type,
                         std::shared_ptr<debugger_document> doc, std::shared_ptr<multi_line_document> listing)
    : debugger_view(host, std::move(name), std::move(type), doc, nullptr),
      listing_(std::move(listing)),
      session_(*listing_, *doc->breakpoint_set, *doc->debugger),
      code_(host.owner(), listing_, *doc->breakpoint_set, session_)
{
    listing_->on_change([this] { text_changed(); });
    code_.on_gutter_click([this](int row) { toggle_breakpoint(row); });
}

void script_view::text_changed()
{
    set_may_have_changes(true);
    // Called for every line a file read adds: cheap unless there is
    // something to forget.
    if (session_.can_step_back() || session_.failed_line() || session_.current_line() > 0) {
        session_.forget_history();
        if (active())
            update_commands();
    }
}

void script_view::loaded()
{
    session_.stop();
    code_.move_caret(0, 0);
    code_.ensure_row_visible(0);
    set_may_have_changes(false);
    if (active())
        update_commands();
    invalidate();
}

menu& script_view::commands_menu() const
{
    return main_submenu(L"Scripts");
}

void script_view::update_commands()
{
    menu& m = commands_menu();
    const bool debugging = session_.debugging();
    for (const int id : {cmd::start_debugging, cmd::step_over, cmd::toggle_breakpoint, cmd::fast_execute})
        m.enable(id, true);
    show_debugging_entries(m, debugging, session_.can_step_back());
}

void script_view::grey_commands()
{
    menu& m = commands_menu();
    for (const int id : {cmd::start_debugging, cmd::step_over, cmd::toggle_breakpoint, cmd::fast_execute,
                         cmd::step_back})
        m.enable(id, false);
    // The next view starts from the menu as stored.
    reset_debugging_entries(m);
}

bool script_view::command(int id, int)
{
    switch (id) {
    case cmd::start_debugging:
        session_.debugging() ? continue_debugging() : start_debugging();
        break;
    case cmd::step_over:
    case cmd::step_into:
        session_.debugging() ? step() : start_debugging();
        break;
    case cmd::toggle_breakpoint:
        toggle_breakpoint(code_.caret_row());
        break;
    case cmd::stop_debugging:
        if (session_.debugging())
            stop_debugging();
        break;
    case cmd::fast_execute:
        fast_execute();
        break;
    case cmd::step_back:
        if (session_.can_step_back())
            step_back();
        break;
    default:
        return false;
    }
    update_commands();
    return true;
}

void script_view::start_debugging()
{
    session_.start();
    code_.begin_debugging();
    code_.show_line(0);
    set_information({});
    stacks_cleared();
    invalidate();
}

void script_view::continue_debugging()
{
    execution_stopwatch watch(host());
    const debug_outcome outcome = session_.continue_run();
    watch.stop();
    finish(outcome, true);
}

void script_view::step()
{
    finish(session_.step(), true);
}

void script_view::fast_execute()
{
    execution_stopwatch watch(host());
    const debug_outcome outcome = session_.fast_execute();
    watch.stop();
    finish(outcome, false);
}

void script_view::step_back()
{
    const bool resumed = !session_.debugging();
    session_.step_back();
    if (resumed)
        code_.begin_debugging();
    code_.show_line(session_.current_line());
    set_information({});
    stacks_changed();
    invalidate();
}

void script_view::stop_debugging()
{
    session_.stop();
    code_.end_debugging(std::nullopt);
    debugging_ended();
    invalidate();
}

void script_view::finish(const debug_outcome& outcome, bool with_boxes)
{
    if (outcome.failed_line)
        code_.show_line(*outcome.failed_line);
    else if (session_.debugging() || session_.current_line() > 0)
        code_.show_line(session_.current_line());
    stacks_changed();
    invalidate();
    report(outcome, with_boxes);
    if (outcome.ended) {
        code_.end_debugging(outcome.failed_line);
        debugging_ended();
        run_ended(outcome);
    }
}
