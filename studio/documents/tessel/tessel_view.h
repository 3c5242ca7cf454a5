#pragma once

#include "documents/debugger/debugger_view.h"
#include "documents/tessel/tessel_code_window.h"
#include "documents/tessel/tessel_debug_session.h"

#include <memory>

class menu;
class script_engine_debugger;
class Tessel_display_lines;
class Tessel_document;
struct debug_outcome;

// The view of Tessel documents: the code window, the stack window with
// the compiler's variable names in its Symbols column, the information
// line, and the commands of the "Tessel" menu: Compile, Show Opcodes, and
// debugging on the source lines.
class Tessel_view : public debugger_view {
public:
    // REQUIRES a running application (fonts).
    Tessel_view(view_host& host, std::wstring name, std::shared_ptr<Tessel_document> doc);
    ~Tessel_view() override;

    bool command(int id, int code) override;
    void loaded() override;

    const Tessel_debug_session& session() const { return session_; }
    Tessel_code_window& code() { return code_; }
    const Tessel_display_lines& display() const { return *display_; }

protected:
    multi_line& code_pane() override { return code_; }
    void update_commands() override;
    void grey_commands() override;
    // The "Tessel" submenu, which holds the view's entries.
    menu& commands_menu() const;

private:
    // Asks before a compile or run reads environment variables the user has
    // not allowed for this document yet: their values would go into the
    // script in clear. False, with the reason in the status bar, on No.
    bool environment_allowed();
    void compile();
    void toggle_opcodes();
    // Compiles the current text and shows its opcode rows; a compile error
    // goes to the information line.
    void show_opcodes();
    // The same, when the opcode rows are shown.
    void refresh_opcodes();
    void start_debugging();
    void continue_debugging();
    void step_over();
    void step_into();
    void fast_execute();
    void step_back();
    void stop_debugging();
    // Shows what a command ended with, and moves the arrow.
    void finish(const debug_outcome& outcome, bool with_boxes);
    void show_arrow();
    void text_changed();

    std::shared_ptr<Tessel_document> doc_;
    std::shared_ptr<Tessel_display_lines> display_;
    // Compiles for Show Opcodes, so that showing them never touches the
    // engine or the symbols of a debugging run.
    std::unique_ptr<script_engine_debugger> opcode_compiler_;
    Tessel_debug_session session_;
    Tessel_code_window code_;
};
