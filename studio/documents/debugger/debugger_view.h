#pragma once

#include "debugger/debug_session.h"
#include "documents/debugger/debugger_document.h"
#include "documents/debugger/stack_window.h"
#include "editor/code_editing.h"
#include "shell/view.h"

#include <memory>
#include <string>
#include <string_view>

class debugger_code_window;
class long_run_watch;
class menu;
class symbol_table;

// A view that debugs its document: a code pane on the right, the stack
// window on the left, and an information line along the bottom that shows
// what the pointer is over or what a step ran. It lays the three out,
// paints them and routes input to them, and carries out the debugging
// commands (start, step, step into, continue, fast execute, step back,
// stop, toggle breakpoint) on the view's session, ending each with its
// messages. A long Continue or Fast Execute shows its progress and stops
// on Escape (long_run_watch). Concrete views supply the session, the code
// pane and their menu entries.
class debugger_view : public view {
public:
    // Refresh hooks that the debugging logic calls, in this order of use:
    // a new run begins on emptied stacks; a step changed the stacks;
    // debugging stopped. By default the stack window repaints.
    virtual void stacks_cleared();
    virtual void stacks_changed();
    virtual void debugging_ended() {}

    bool command(int id, int code) override;
    // After a read: debugging stops, the last run's stacks and status go,
    // and the caret goes to the top.
    void loaded() override;
    // Says what reading the document's files found amiss.
    void opened() override;

    virtual debug_session& session() = 0;
    virtual const debug_session& session() const = 0;

    const std::shared_ptr<debugger_document>& debug_document() const { return doc_; }
    stack_window& stacks() { return *stacks_; }
    const std::wstring& information() const { return information_; }
    void set_information(const std::wstring& text);
    // Whether the view is the one on screen: between the first set_rect
    // and deactivate.
    bool active() const { return active_; }

    // Lays out the panes; also what makes the view active, as the main
    // window hands the active view its rectangle.
    void set_rect(const rect& r) override;
    void deactivate() override;
    bool paint(device_context& dc) override;

    bool left_button_down(int x, int y) override;
    bool mouse_move(int x, int y) override;
    bool mouse_wheel(int delta, int x, int y) override;
    bool vertical_scroll(scroll_request request, int position, scroll_bar* bar) override;
    bool horizontal_scroll(scroll_request request, int position, scroll_bar* bar) override;
    bool context_menu(int x, int y) override;
    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;
    bool set_focus(message_target* previous) override;
    bool kill_focus(message_target* next) override;

protected:
    // `symbols`, when given, adds the Symbols column; it must outlive the
    // view. REQUIRES a running application (fonts).
    debugger_view(view_host& host, std::wstring name, std::wstring type, std::shared_ptr<debugger_document> doc,
                  symbol_table* symbols);

    virtual debugger_code_window& code_pane() = 0;
    // Enables and names the view's menu entries for its state; called when
    // it becomes active and after every command. The debugging entries,
    // which the Scripts and the Tessel menus both hold, follow the active
    // debugging view whatever its type, so the two menus never disagree;
    // a view adds its own.
    virtual void update_commands();
    // Greys the view's menu entries when another view becomes active.
    virtual void grey_commands();
    // The code pane's text is now the saved text.
    void saved() override;

    // The main menu's submenu with this title, which holds the view's
    // entries.
    menu& main_submenu(std::wstring_view title) const;
    // The messages a finished command ends with: its error, in a box or,
    // for Fast Execute, which shows no boxes, in the information line; and
    // an OP_IF left open at the end.
    void report(const debug_outcome& outcome, bool with_boxes);
    void show_message(const std::wstring& text);
    // Sets or clears the breakpoint on a line; the document changes.
    void toggle_breakpoint(int line);
    // The document's text changed: the session forgets what refers to it.
    void text_changed();

    // Asked before a command starts a run: false stops the command (the
    // view has said why).
    virtual bool may_start() { return true; }
    // A start failed (a program that does not compile); the message says
    // why.
    virtual void start_failed(const std::string& message);
    // A command ran lines, and its outcome was shown (`with_boxes`: in
    // message boxes, rather than in the information line).
    virtual void ran(const debug_outcome& /*outcome*/, bool /*with_boxes*/) {}
    // A run reached its end or failed, after the outcome was shown.
    virtual void run_ended(const debug_outcome& /*outcome*/) {}

private:
    void activate();
    void start_debugging();
    void continue_debugging();
    void step(bool element);
    void fast_execute();
    void step_back();
    void stop_debugging();
    // Shows what a command ended with, and moves the arrow.
    void finish(const debug_outcome& outcome, bool with_boxes);
    // The information line says where a run the user stopped stands.
    void say_if_stopped(const long_run_watch& long_run);
    // What the information line says after a step: `information`, and
    // whether the line that runs next is skipped.
    std::wstring where_information(const std::string& information) const;
    // Copy takes the stack element selected last: the stack window was
    // clicked after the code pane, on an element.
    bool stack_element_chosen() const;
    // The stack element selected last goes to the clipboard as hex.
    void copy_stack_element();
    void show_arrow();

    std::shared_ptr<debugger_document> doc_;
    std::unique_ptr<stack_window> stacks_;
    code_editing editing_;
    std::wstring information_;
    rect information_rect_;
    bool active_ = false;
    // The stack window was clicked after the code pane: Copy takes its
    // selected element.
    bool stacks_chosen_ = false;
};
