#pragma once

#include "documents/debugger/debugger_view.h"
#include "debugger/script_debug_session.h"
#include "documents/debugger/document_lines.h"
#include "documents/script/script_code_window.h"

#include <functional>
#include <memory>

class menu;
class multi_line_document;

// The view of script documents, and of any listing of script lines debugged
// on one engine (a spend shows its two blocks as one listing): the code
// window, the stack window and the information line, and the debugging
// commands of the "Scripts" menu.
class script_view : public debugger_view {
public:
    // `listing` holds the lines the code window edits and the debugger
    // runs; `doc` gives the engine, the debugger and the breakpoints.
    // REQUIRES a running application (fonts).
    script_view(view_host& host, std::wstring name, std::shared_ptr<debugger_document> doc,
                std::shared_ptr<multi_line_document> listing);

    script_debug_session& session() override { return *session_; }
    const script_debug_session& session() const override { return *session_; }
    script_code_window& code() { return code_; }
    multi_line_document& listing() { return *listing_; }

protected:
    // Makes the session that debugs the listing's lines, with the document's
    // breakpoints and engine.
    using session_maker = std::function<std::unique_ptr<script_debug_session>(const script_lines&, const breakpoints&,
                                                                              script_engine&)>;

    // For views of other document types that show a listing of script lines.
    script_view(view_host& host, std::wstring name, std::wstring type, std::shared_ptr<debugger_document> doc,
                std::shared_ptr<multi_line_document> listing, const session_maker& make_session);

    script_code_window& code_pane() override { return code_; }
    // The "Scripts" submenu, which holds the view's entries.
    menu& commands_menu() const;

private:
    std::shared_ptr<multi_line_document> listing_;
    document_lines lines_;
    std::unique_ptr<script_debug_session> session_;
    script_code_window code_;
    subscription text_changes_;
};
