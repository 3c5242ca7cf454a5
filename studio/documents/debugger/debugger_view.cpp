/*
 * Drives a debug session from menu commands and shows the result in the code pane, the stack
 * window and the information line. command() picks the action by whether the session is debugging,
 * and the actions that run lines end in finish(), which moves the arrow, refreshes the panes,
 * reports and, if the run is over, gives the caret back. Menu entries are derived from the session
 * again after each debugging command. set_rect() activates the view and deactivate() undoes it, so
 * the scroll bars and the focus pane are held only in between.
 */
#include "documents/debugger/debugger_view.h"

#include "documents/debugger/debugger_code_window.h"
#include "documents/debugger/long_run_watch.h"
#include "resources/resource_ids.h"
#include "resources/app_name.h"
#include "resources/drawing_resources.h"
#include "editor/editor_keys.h"
#include "shell/execution_stopwatch.h"
#include "shell/view_host.h"
#include "toolkit/clipboard.h"
#include "toolkit/device_context.h"
#include "toolkit/menu.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "toolkit/window.h"
#include "workbench/echo_text.h"

#include <tessel/hex.h>

namespace cmd = resource::command;

namespace {

const std::wstring start_text = L"&Start Debugging\tF5";
const std::wstring continue_text = L"Contin&ue\tF5";
const std::wstring stop_text = L"Stop &Debugging\tF6";

// The menus that hold the debugging entries.
constexpr std::wstring_view debugging_menus[] = {L"Scripts", L"Tessel"};
// The entries every debugging view enables; Step Back and Stop Debugging
// follow the run.
constexpr int debugging_commands[] = {cmd::start_debugging, cmd::step_over, cmd::step_into, cmd::toggle_breakpoint,
                                      cmd::fast_execute};

}  // namespace

// The document and its engine must exist, since the engine is dereferenced here. doc_ is declared
// before stacks_, so it is already set when the stack window is built; doc itself has been moved
// from by then.
debugger_view::debugger_view(view_host& host, std::wstring name, std::wstring type,
                             std::shared_ptr<debugger_document> doc, symbol_table* symbols)
    : view(host, std::move(name), std::move(type)),
      doc_(std::move(doc)),
      stacks_(std::make_unique<stack_window>(host.owner(), host.resources(), *doc_->engine, symbols)),
      editing_(host.owner(), host.dialogs())
{
    stacks_->set_hover_callback([this](const std::wstring& text) { set_information(text); });
}

void debugger_view::stacks_cleared()
{
    stacks_->stacks_cleared();
}

void debugger_view::stacks_changed()
{
    stacks_->stacks_changed();
}

void debugger_view::toggle_breakpoint(int line)
{
    ::toggle_breakpoint(*doc_->breakpoint_set, static_cast<unsigned>(line));
    set_may_have_changes(true);
    invalidate();
}

void debugger_view::set_information(const std::wstring& text)
{
    if (text == information_)
        return;
    information_ = text;
    host().owner().invalidate(information_rect_);
}

void debugger_view::set_rect(const rect& r)
{
    view::set_rect(r);
    // The strip is one text line high plus a pixel for its rule. With a bottom of 600 and a text
    // height of 13, the panes end at 585 and the strip runs from 586 to 600.
    const int h = host().resources().font_named("Dflt").text_extent(std::string_view("X")).height;
    stacks_->set_rect({r.left, r.top, r.left + stack_window::width, r.bottom - h - 2});
    code_pane().set_rect({r.left + stack_window::width + 1, r.top, r.right, r.bottom - h - 2});
    information_rect_ = {r.left, r.bottom - h - 1, r.right, r.bottom};
    activate();
    // Each time: a view laid out as it is added counts as active already,
    // and the view it replaces greys the Edit menu on leaving.
    code_editing::enable_menu(host().main_menu(), true);
    update_commands();
}

void debugger_view::activate()
{
    // set_rect() calls this each time; without the test a resize would create the scroll bars and
    // add the focus pane again.
    if (active_)
        return;
    active_ = true;
    host().set_status_text({});
    code_pane().create_scroll_bar();
    stacks_->create_scroll_bar();
    host().add_focus_pane(code_pane());
}

void debugger_view::deactivate()
{
    // A view that is not active must leave the shared menus and status text alone, as they may be
    // showing another view's state.
    if (!active_)
        return;
    active_ = false;
    code_pane().destroy_scroll_bar();
    stacks_->destroy_scroll_bar();
    host().remove_focus_pane(code_pane());
    host().set_status_text({});
    code_editing::enable_menu(host().main_menu(), false);
    grey_commands();
}

bool debugger_view::paint(device_context& dc)
{
    code_pane().paint(dc);
    stacks_->paint(dc);
    const rect& r = information_rect_;
    // Keeps long text inside the strip. The clip has to be removed before returning, or later
    // drawing on this device context would be cut too.
    dc.set_clip(r);
    dc.fill_rect(r, brush{system_colour_value(system_colour::button_face)});
    dc.select_pen(pen{system_colour_value(system_colour::button_shadow)});
    dc.move_to(r.left, r.top);
    dc.line_to(r.right, r.top);
    dc.set_background_transparent(true);
    dc.select_font(host().resources().font_named("Dflt"));
    dc.set_text_colour(rgb(0, 0, 0));
    dc.text_out(r.left + 2, r.top + 2, information_);
    dc.remove_clip();
    return true;
}

bool debugger_view::left_button_down(int x, int y)
{
    // Copy takes from the pane clicked last.
    stacks_chosen_ = !code_pane().rectangle().contains({x, y});
    return code_pane().left_button_down(x, y) || stacks_->left_button_down(x, y);
}

bool debugger_view::stack_element_chosen() const
{
    return stacks_chosen_ && stacks_->selected_element() != nullptr;
}

void debugger_view::copy_stack_element()
{
    // Needs a selected element, as the pointer is not tested. command() and character() ask
    // stack_element_chosen() first; context_menu() first makes sure there is an element under the
    // pointer and clicks it.
    const std::vector<unsigned char>& element = *stacks_->selected_element();
    clipboard::set_text(encode_hex(element.data(), element.size()));
}

bool debugger_view::mouse_move(int x, int y)
{
    return stacks_->mouse_move(x, y) || code_pane().mouse_move(x, y);
}

bool debugger_view::mouse_wheel(int delta, int x, int y)
{
    return code_pane().mouse_wheel(delta, x, y) || stacks_->mouse_wheel(delta, x, y);
}

bool debugger_view::vertical_scroll(scroll_request request, int position, scroll_bar* bar)
{
    return code_pane().vertical_scroll(request, position, bar) || stacks_->vertical_scroll(request, position, bar);
}

bool debugger_view::horizontal_scroll(scroll_request request, int position, scroll_bar* bar)
{
    return code_pane().horizontal_scroll(request, position, bar);
}

bool debugger_view::context_menu(int x, int y)
{
    if (stacks_->rectangle().contains({x, y})) {
        // The element under the pointer, copied as hex; a row without one
        // offers nothing.
        const auto row = stacks_->row_at(y);
        if (stacks_->element_at(stacks_->column_at(x), row) == nullptr)
            return false;
        // This view's own click, which chooses the stacks; not a derived
        // view's, since the caret stays where it is.
        debugger_view::left_button_down(x, y);
        menu popup;
        popup.append(cmd::edit_copy, L"&Copy\tCtrl+C");
        if (host().dialogs().track_popup_menu(&host().owner(), popup, x, y) == cmd::edit_copy)
            copy_stack_element();
        return true;
    }
    if (!code_pane().rectangle().contains({x, y}))
        return false;
    editing_.context_menu(code_pane(), {x, y});
    return true;
}

void debugger_view::saved()
{
    code_pane().mark_saved();
}

bool debugger_view::key_down(vkey key, key_modifiers modifiers)
{
    return code_pane().key_down(key, modifiers);
}

bool debugger_view::character(char32_t code, key_modifiers modifiers)
{
    // Ctrl+C copies what the Edit menu's Copy does.
    if (editor_command(code, modifiers) == cmd::edit_copy && stack_element_chosen()) {
        copy_stack_element();
        return true;
    }
    return code_pane().character(code, modifiers);
}

bool debugger_view::set_focus(message_target* previous)
{
    return code_pane().set_focus(previous);
}

bool debugger_view::kill_focus(message_target* next)
{
    return code_pane().kill_focus(next);
}

menu& debugger_view::main_submenu(std::wstring_view title) const
{
    menu& bar = host().main_menu();
    menu* found = bar.submenu_titled(title);
    return found ? *found : bar;
}

// "Start Debugging" becomes "Continue" and "Stop Debugging" exists only
// while debugging; Step Back is enabled when there is a step to undo.
void debugger_view::update_commands()
{
    const debug_session& run = session();
    for (const std::wstring_view title : debugging_menus) {
        menu& m = main_submenu(title);
        for (const int id : debugging_commands)
            m.enable(id, true);
        m.set_text(cmd::start_debugging, run.debugging() ? continue_text : start_text);
        // Looked up in each menu at each call, so repeated updates during one run do not insert
        // the entry twice.
        const bool has_stop = m.find(cmd::stop_debugging) != nullptr;
        if (run.debugging() && !has_stop)
            m.insert_before(cmd::fast_execute, cmd::stop_debugging, stop_text);
        else if (!run.debugging() && has_stop)
            m.remove(cmd::stop_debugging);
        m.enable(cmd::step_back, run.can_step_back());
    }
}

// The entries go back to what the menu stores, for the next view.
void debugger_view::grey_commands()
{
    for (const std::wstring_view title : debugging_menus) {
        menu& m = main_submenu(title);
        for (const int id : debugging_commands)
            m.enable(id, false);
        m.enable(cmd::step_back, false);
        m.set_text(cmd::start_debugging, start_text);
        m.remove(cmd::stop_debugging);
    }
}

void debugger_view::report(const debug_outcome& outcome, bool with_boxes)
{
    if (!outcome.ok) {
        // Fast Execute passes false, so its error replaces what finish() has just put in the
        // information line.
        if (with_boxes)
            show_message(L"A error occurred: " + to_wide(outcome.message) + L"\n");
        else
            set_information(to_wide(outcome.message));
    }
    if (outcome.open_conditional)
        show_message(L"Invalid OP_IF construction");
}

void debugger_view::show_message(const std::wstring& text)
{
    host().dialogs().message_box(&host().owner(), text, app_name, message_box_buttons::ok);
}

// ---- debugging ---------------------------------------------------------------

bool debugger_view::command(int id, int)
{
    debug_session& run = session();
    switch (id) {
    case cmd::start_debugging:
        run.debugging() ? continue_debugging() : start_debugging();
        break;
    case cmd::step_over:
    case cmd::step_into:
        // With no run going, a step command only starts one; the next step command is the first to
        // call step().
        run.debugging() ? step(id == cmd::step_into) : start_debugging();
        break;
    case cmd::toggle_breakpoint:
        if (const auto line = code_pane().line_of_row(code_pane().caret_row()))
            toggle_breakpoint(*line);
        break;
    case cmd::stop_debugging:
        if (run.debugging())
            stop_debugging();
        break;
    case cmd::fast_execute:
        fast_execute();
        break;
    case cmd::step_back:
        if (run.can_step_back())
            step_back();
        break;
    case cmd::edit_copy:
        if (stack_element_chosen())
            copy_stack_element();
        else
            editing_.command(id, code_pane());
        break;
    default:
        return editing_.command(id, code_pane());
    }
    update_commands();
    return true;
}

void debugger_view::loaded()
{
    // The last run's stacks and verdict belong to the text as it was.
    session().stop();
    doc_->engine->reset();
    stacks_cleared();
    if (active())
        host().set_status_text({});
    code_pane().move_caret(0, 0);
    code_pane().ensure_row_visible(0);
    // Reading a file goes through text_changed(), which sets this mark, so it is cleared once the
    // text is in place.
    set_may_have_changes(false);
    if (active())
        update_commands();
    invalidate();
}

void debugger_view::opened()
{
    std::wstring text;
    for (const std::string& warning : doc_->reading_warnings(to_narrow(name())))
        text += to_wide(terminal_text(warning, 400)) + L"\n";
    if (!text.empty())
        show_message(text);
}

void debugger_view::text_changed()
{
    set_may_have_changes(true);
    // Called for every line a file read adds: cheap unless there is
    // something to forget.
    debug_session& run = session();
    // A current line counts only when no run is going: during a run it is the next line to
    // execute, afterwards it is a leftover of the old text. With none of the three, an edit leaves
    // the session and the menus alone.
    if (run.can_step_back() || run.failed_line() || (!run.debugging() && run.current_line())) {
        run.forget_history();
        if (active())
            update_commands();
    }
}

void debugger_view::start_failed(const std::string& message)
{
    show_message(to_wide(message));
}

void debugger_view::start_debugging()
{
    if (!may_start())
        return;
    stacks_cleared();
    const outcome started = session().start();
    // Returns before begin_debugging(), so the caret is never hidden for a run that did not begin.
    if (!started.ok) {
        invalidate();
        start_failed(started.message);
        return;
    }
    set_information(to_wide(started.message));
    // A start can succeed without leaving a run to step through; the caret then stays visible.
    if (session().debugging()) {
        code_pane().begin_debugging();
        show_arrow();
    }
    stacks_changed();
    invalidate();
}

void debugger_view::continue_debugging()
{
    execution_stopwatch watch(host());
    const long_run_watch long_run(host(), session());
    const debug_outcome outcome = session().continue_run(run_until::next_breakpoint);
    // Stopped before finish(), which may open a message box and wait for the user.
    watch.stop();
    finish(outcome, true);
    // Last, because finish() writes the information line and would replace this message.
    say_if_stopped(long_run);
}

void debugger_view::step(bool element)
{
    finish(element ? session().step_element() : session().step(), true);
}

void debugger_view::fast_execute()
{
    // Read before the run, which can change the answer.
    const bool fresh = !session().debugging();
    if (fresh && !may_start())
        return;
    execution_stopwatch watch(host());
    const long_run_watch long_run(host(), session());
    const debug_outcome outcome = session().fast_execute();
    watch.stop();
    // Nothing ran, so finish() is skipped. Only the first line of the message is shown:
    // "bad\nmore" gives "bad", and without a line break find() returns npos and substr() keeps it
    // all.
    if (outcome.not_started) {
        set_information(to_wide(outcome.message.substr(0, outcome.message.find('\n'))));
        return;
    }
    // Needed only if the run began here and has not ended: an older run hid the caret already, and
    // after an ended one there is no hidden caret for finish() to bring back.
    if (fresh && session().debugging())
        code_pane().begin_debugging();
    finish(outcome, false);
    say_if_stopped(long_run);
}

void debugger_view::say_if_stopped(const long_run_watch& long_run)
{
    if (long_run.stopped() && session().debugging())
        set_information(L"Stopped before line " + std::to_wstring(session().current_line().value_or(0) + 1) +
                        L" (Escape); F5 goes on.");
}

void debugger_view::step_back()
{
    // Read before stepping back, which can revive a run that had ended. Its caret was given back
    // at the end, so it must be stored and hidden once more.
    const bool resumed = !session().debugging();
    session().step_back();
    if (resumed)
        code_pane().begin_debugging();
    show_arrow();
    set_information(where_information(session().place_in_line()));
    stacks_changed();
    invalidate();
}

void debugger_view::stop_debugging()
{
    session().stop();
    code_pane().end_debugging(std::nullopt);
    debugging_ended();
    invalidate();
}

void debugger_view::finish(const debug_outcome& outcome, bool with_boxes)
{
    debugger_code_window& code = code_pane();
    // failed_line is a document line, while the code window scrolls by rows, so it is converted. A
    // failure shows its own line instead of the arrow's.
    if (outcome.failed_line)
        code.show_line(code.row_of_line(*outcome.failed_line));
    else
        show_arrow();
    set_information(where_information(outcome.information));
    stacks_changed();
    invalidate();
    // Comes after the information line is set, since without boxes an error overwrites it, and
    // before the caret returns, so a box appears while the run's display still stands.
    report(outcome, with_boxes);
    ran(outcome, with_boxes);
    // Only a finished run gives the caret back; after a pause it stays hidden for the next step.
    // run_ended() comes last, once the caret is back.
    if (outcome.ended) {
        code.end_debugging(outcome.failed_line ? std::optional<int>(code.row_of_line(*outcome.failed_line))
                                               : std::nullopt);
        debugging_ended();
        run_ended(outcome);
    }
}

std::wstring debugger_view::where_information(const std::string& information) const
{
    // "OP_DUP" becomes "OP_DUP; skipping: OP_IF branch not taken"; empty information gets no
    // leading semicolon.
    if (!session().skipping())
        return to_wide(information);
    return to_wide(information) + (information.empty() ? L"" : L"; ") + L"skipping: OP_IF branch not taken";
}

void debugger_view::show_arrow()
{
    if (const auto row = code_pane().arrow_row())
        code_pane().show_line(*row);
}
