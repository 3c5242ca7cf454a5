#pragma once

#include "documents/debugger/debugger_view.h"
#include "documents/debugger/document_lines.h"
#include "documents/tessel/tessel_code_window.h"
#include "debugger/tessel_debug_session.h"

#include <memory>

class menu;
class script_engine_debugger;
class Tessel_display_lines;
class Tessel_document;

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

    Tessel_debug_session& session() override { return session_; }
    const Tessel_debug_session& session() const override { return session_; }
    Tessel_code_window& code() { return code_; }
    const Tessel_display_lines& display() const { return *display_; }

protected:
    Tessel_code_window& code_pane() override { return code_; }
    void update_commands() override;
    void grey_commands() override;
    // Asks before a compile or run reads environment variables the user has
    // not allowed for this document yet: their values would go into the
    // script in clear. False, with the reason in the status bar, on No.
    bool may_start() override;
    // A compile error: "Compilation failed." and the compiler's message,
    // with its line scrolled into view.
    void start_failed(const std::string& message) override;
    // The "Tessel" submenu, which holds the view's entries.
    menu& commands_menu() const;

private:
    void compile();
    void toggle_opcodes();
    // Compiles the current text and shows its opcode rows; a compile error
    // goes to the information line.
    void show_opcodes();
    // The same, when the opcode rows are shown.
    void refresh_opcodes();

    std::shared_ptr<Tessel_document> doc_;
    std::shared_ptr<Tessel_display_lines> display_;
    // Compiles for Show Opcodes, so that showing them never touches the
    // engine or the symbols of a debugging run.
    std::unique_ptr<script_engine_debugger> opcode_compiler_;
    document_lines source_;
    Tessel_debug_session session_;
    Tessel_code_window code_;
    subscription text_changes_;
};
