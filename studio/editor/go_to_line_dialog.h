#pragma once

#include "toolkit/dialog.h"

#include <optional>

// Asks for a line number from 1 to the document's line count. OK with a
// number outside that range keeps the dialog open.
class go_to_line_dialog : public dialog {
public:
    // `current` is shown to begin with.
    go_to_line_dialog(int current, int line_count);

    // The chosen line, 1-based, once OK ended the dialog.
    std::optional<int> line() const { return line_; }

protected:
    void dialog_initialisation() override;
    bool ok_allowed() override;

private:
    std::optional<int> typed_line() const;

    int current_;
    int line_count_;
    std::optional<int> line_;
};
