/*
 * Ties a listing, its breakpoints and a debugging session to one code window. Edits in the listing
 * and clicks in the gutter come back to the view through callbacks set in the constructor.
 */
#include "documents/script/script_view.h"

#include "resources/resource_ids.h"
#include "editor/multi_line_document.h"
#include "shell/view_host.h"
#include "toolkit/menu.h"

namespace cmd = resource::command;

script_view::script_view(view_host& host, std::wstring name, std::shared_ptr<debugger_document> doc,
                         std::shared_ptr<multi_line_document> listing)
    : script_view(host, std::move(name), L"script", std::move(doc), std::move(listing),
                  [](const script_lines& lines, const breakpoints& marks, script_engine& engine) {
                      return std::make_unique<script_debug_session>(lines, marks, engine);
                  })
{
}

// Shared by views that bring their own type name and session. Each member is built from earlier
// ones: lines_ from listing_, session_ from lines_, code_ from session_, so their declarations
// must keep this order. `doc` is copied to the base, not moved, because later initialisers still
// read it.
script_view::script_view(view_host& host, std::wstring name, std::wstring type,
                         std::shared_ptr<debugger_document> doc, std::shared_ptr<multi_line_document> listing,
                         const session_maker& make_session)
    : debugger_view(host, std::move(name), std::move(type), doc, nullptr),
      listing_(std::move(listing)),
      lines_(*listing_),
      session_(make_session(lines_, *doc->breakpoint_set, *doc->engine)),
      code_(host.owner(), host.resources(), listing_, *doc->breakpoint_set, *session_)
{
    text_changes_ = listing_->on_change([this] { text_changed(); });
    code_.on_saved_text_restored([this] { set_may_have_changes(false); });
    code_.on_gutter_click([this](int row) { toggle_breakpoint(row); });
}

menu& script_view::commands_menu() const
{
    return main_submenu(L"Scripts");
}
