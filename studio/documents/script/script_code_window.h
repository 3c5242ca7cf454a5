#pragma once

#include "documents/debugger/debugger_code_window.h"

#include <optional>

class breakpoints;
class script_debug_session;

// The code window of a script view: the session's line gets the arrow, and
// the text is locked while debugging.
class script_code_window : public debugger_code_window {
public:
    // `marks` and `session` must outlive the window.
    script_code_window(window& owner, const drawing_resources& resources, std::shared_ptr<multi_line_document> doc, const breakpoints& marks,
                       const script_debug_session& session);

    std::optional<int> arrow_row() const override;
    bool current_line_skipped() const override;

protected:
    bool has_breakpoint(int row) const override;
    std::optional<int> current_line() const override;
    bool text_locked() const override;

private:
    const breakpoints& marks_;
    const script_debug_session& session_;
};
