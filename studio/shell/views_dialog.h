#pragma once

#include "toolkit/dialog.h"

#include <functional>

class tab_bar;
class view;

// The Windows dialog: every open document by name, to bring forward, save
// or close. Its buttons act on the selected name and leave the dialog open;
// the list is filled once, when the dialog opens.
class views_dialog : public dialog {
public:
    using save_action = std::function<bool(view&)>;

    // `tabs` must outlive the dialog.
    views_dialog(tab_bar& tabs, save_action save);

protected:
    void dialog_initialisation() override;
    bool command(int id, int code) override;

private:
    // The index of the tab whose view has the selected name, or none.
    std::size_t selected_tab() const;

    tab_bar& tabs_;
    save_action save_;
};
