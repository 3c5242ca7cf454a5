#pragma once

#include "documents/debugger/debugger_code_window.h"

#include <memory>
#include <optional>

class breakpoints;
class Tessel_debug_session;
class Tessel_display_lines;

// The code window of a Tessel view: Tessel source in its colours, with
// the opcode rows of Show Opcodes under its lines when they are shown. The
// gutter marks the breakpoints of source lines and puts the arrow on the
// statement that runs next: on its opcode row while opcodes are shown, so
// that a loop's passes can be told apart. Line numbers count source lines
// only. The text cannot be changed while debugging or while opcodes are
// shown, since both refer to it as compiled.
class Tessel_code_window : public debugger_code_window {
public:
    // `marks` and `session` must outlive the window.
    Tessel_code_window(window& owner, const drawing_resources& resources, std::shared_ptr<Tessel_display_lines> display,
                       const breakpoints& marks,
                       const Tessel_debug_session& session);

    bool showing_opcodes() const;
    // While debugging: the statement's opcode row while opcodes are shown.
    std::optional<int> arrow_row() const override;
    bool current_line_skipped() const override;
    // Source lines and the rows that show them.
    int row_of_line(int line) const override;
    std::optional<int> line_of_row(int row) const override;

protected:
    bool has_breakpoint(int row) const override;
    std::optional<int> current_line() const override;
    std::optional<int> line_number(int row) const override;
    bool text_locked() const override;

private:
    std::shared_ptr<Tessel_display_lines> display_;
    const breakpoints& marks_;
    const Tessel_debug_session& session_;
};
