#pragma once

#include "toolkit/dialog.h"

#include <string>

// Asks what to find, and whether letters must match in case. OK with an
// empty field keeps the dialog open.
class find_dialog : public dialog {
public:
    find_dialog(std::wstring sought, bool match_case);

    // What the user gave, once OK ended the dialog.
    const std::wstring& sought() const { return sought_; }
    bool match_case() const { return match_case_; }

protected:
    void dialog_initialisation() override;
    bool ok_allowed() override;
    void on_ok() override;

private:
    std::wstring sought_;
    bool match_case_;
};
