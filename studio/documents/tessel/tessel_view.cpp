#include "documents/tessel/tessel_view.h"

#include "documents/tessel/tessel_display_lines.h"
#include "documents/tessel/tessel_document.h"
#include "resources/resource_ids.h"
#include "resources/app_name.h"
#include "shell/execution_stopwatch.h"
#include "shell/view_host.h"
#include "toolkit/menu.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "toolkit/window.h"
#include "workbench/tessel_compile.h"

#include <tessel/environment_consent.h>
#include <tessel/tessel_compiler.h>

namespace cmd = resource::command;

Tessel_view::Tessel_view(view_host& host, std::wstring name, std::shared_ptr<Tessel_document> doc)
    : debugger_view(host, std::move(name), L"tsl", doc, &doc->compiler().symbols),
      doc_(doc),
      display_(std::make_shared<Tessel_display_lines>(doc->lines)),
      source_(*doc->lines),
      session_(source_, *doc->marks, doc->compiler(), *doc->engine),
      code_(host.owner(), host.resources(), display_, *doc->marks, session_)
{
    text_changes_ = doc_->lines->on_change([this] { text_changed(); });
    code_.on_saved_text_restored([this] { set_may_have_changes(false); });
    code_.on_gutter_click([this](int row) {
        if (display_->is_source_row(row))
            toggle_breakpoint(display_->source_line(row));
    });
}

Tessel_view::~Tessel_view() = default;

void Tessel_view::loaded()
{
    refresh_opcodes();
    debugger_view::loaded();
}

menu& Tessel_view::commands_menu() const
{
    return main_submenu(L"Tessel");
}

void Tessel_view::update_commands()
{
    debugger_view::update_commands();
    menu& m = commands_menu();
    m.enable(cmd::show_opcodes, true);
    // A compile would empty the stacks of the run in progress.
    m.enable(cmd::compile, !session_.debugging());
    m.check(cmd::show_opcodes, display_->showing_opcodes());
}

void Tessel_view::grey_commands()
{
    debugger_view::grey_commands();
    menu& m = commands_menu();
    for (const int id : {cmd::compile, cmd::show_opcodes})
        m.enable(id, false);
    // The next view starts from the menu as stored.
    m.check(cmd::show_opcodes, false);
}

bool Tessel_view::command(int id, int code)
{
    switch (id) {
    case cmd::compile:
        if (!session_.debugging())
            compile();
        break;
    case cmd::show_opcodes:
        toggle_opcodes();
        break;
    default:
        return debugger_view::command(id, code);
    }
    update_commands();
    return true;
}

bool Tessel_view::may_start()
{
    environment_consent& consent = doc_->compiler().consent;
    const std::vector<std::string> asked = consent.missing(environment_references(doc_->source()));
    if (asked.empty())
        return true;
    const std::wstring names = to_wide(joined_names(asked));
    const message_box_answer answer = host().dialogs().message_box(
        &host().owner(), L"This program reads the environment variables " + names + L" into the compiled script. Allow?",
        app_name, message_box_buttons::yes_no_default_no, message_box_icon::question);
    if (answer != message_box_answer::yes) {
        // The user has just said no: a line in the status bar, not a second box.
        host().set_status_text(L"Nothing was compiled: reading the environment variables " + names +
                               L" was not allowed.");
        return false;
    }
    consent.allow(asked);
    // A refusal shown earlier no longer holds.
    host().set_status_text({});
    return true;
}

void Tessel_view::compile()
{
    if (!may_start())
        return;
    // The file is saved first, so that it holds what was compiled.
    if (!host().save_view(*this))
        return;
    const compile_outcome outcome = doc_->compile_to_listing(to_narrow(name()));
    if (outcome.error_line) {
        const int row = display_->display_row(*outcome.error_line);
        code_.move_caret(row, 0);
        code_.ensure_row_visible(row);
    }
    show_message(outcome.message);
}

void Tessel_view::toggle_opcodes()
{
    // Rows change under the caret: keep it, and the caret the run will give
    // back, on their source lines.
    const int caret_line = display_->source_line(code_.caret_row());
    const text_position stored = code_.stored_caret();
    const int stored_line = display_->source_line(stored.row);
    if (display_->showing_opcodes()) {
        display_->hide_opcodes();
        set_information({});
    } else {
        show_opcodes();
    }
    code_.set_stored_caret({display_->display_row(stored_line), stored.column});
    if (const auto arrow = code_.arrow_row())
        code_.show_line(*arrow);
    else
        code_.ensure_row_visible(display_->display_row(caret_line));
    invalidate();
}

void Tessel_view::show_opcodes()
{
    if (!opcode_compiler_)
        opcode_compiler_.reset(create_Tessel_compiler());
    // Showing opcodes never asks, since it runs on every edit: it reads what
    // the user has allowed for the document, and shows the refusal otherwise.
    static_cast<Tessel_compiler&>(*opcode_compiler_).consent = doc_->compiler().consent;
    const compiled_program compiled = compile_program(*opcode_compiler_, doc_->source());
    display_->show_opcodes(compiled.program, opcode_compiler_->code.elements);
    // What compiled is shown; the error says why the rest is not.
    set_information(to_wide(compiled.result.message));
}

void Tessel_view::refresh_opcodes()
{
    if (display_->showing_opcodes())
        show_opcodes();
}

void Tessel_view::start_failed(const std::string& message)
{
    if (const auto line = doc_->compiler().error_line)
        code_.ensure_row_visible(display_->display_row(static_cast<int>(*line) - 1));
    show_message(L"Compilation failed.\n" + to_wide(message));
}
