#pragma once

#include "documents/debugger/debugger_document.h"
#include "documents/debugger/script_debug_session.h"
#include "documents/debugger/stack_window.h"
#include "shell/view.h"

#include <memory>
#include <string>
#include <string_view>

class menu;
class multi_line;
class symbol_table;

// A view that debugs its document: a code pane on the right, the stack
// window on the left, and an information line along the bottom that shows
// what the pointer is over. It lays the three out, paints them and routes
// input to them; concrete views supply the code pane and the commands.
class debugger_view : public view {
public:
    // Refresh hooks that the debugging logic calls, in this order of use:
    // a new run begins on emptied stacks; a step changed the stacks;
    // debugging stopped. By default the stack window repaints.
    virtual void stacks_cleared();
    virtual void stacks_changed();
    virtual void debugging_ended() {}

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
    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;
    bool set_focus(message_target* previous) override;
    bool kill_focus(message_target* next) override;

protected:
    // `symbols`, when given, adds the Symbols column; it must outlive the
    // view. REQUIRES a running application (fonts).
    debugger_view(view_host& host, std::wstring name, std::wstring type, std::shared_ptr<debugger_document> doc,
                  symbol_table* symbols);

    virtual multi_line& code_pane() = 0;
    // Enables and names the view's menu entries for its state; called when
    // it becomes active and after every command.
    virtual void update_commands() = 0;
    // Greys the view's menu entries when another view becomes active.
    virtual void grey_commands() = 0;

    // The main menu's submenu with this title, which holds the view's
    // entries.
    menu& main_submenu(std::wstring_view title) const;
    // The entries every debugging view shares: "Start Debugging" becomes
    // "Continue" and "Stop Debugging" exists only while debugging; Step Back
    // is enabled when there is a step to undo.
    static void show_debugging_entries(menu& m, bool debugging, bool can_step_back);
    // Puts those entries back as the menu stores them, for the next view.
    static void reset_debugging_entries(menu& m);
    // The messages a finished command ends with: its error, in a box or,
    // for Fast Execute, which shows no boxes, in the information line; and
    // an OP_IF left open at the end.
    void report(const debug_outcome& outcome, bool with_boxes);
    void show_message(const std::wstring& text);
    // Sets or clears the breakpoint on a line; the document changes.
    void toggle_breakpoint(int line);

private:
    void activate();

    std::shared_ptr<debugger_document> doc_;
    std::unique_ptr<stack_window> stacks_;
    std::wstring information_;
    rect information_rect_;
    bool active_ = false;
};
