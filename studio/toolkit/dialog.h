#pragma once

#include "toolkit/dialog_template.h"
#include "toolkit/window.h"

#include <cstdint>
#include <string>

// The controls of a dialog on screen, reached by identifier. An identifier
// that the dialog's template does not hold throws std::out_of_range.
class dialog_items {
public:
    virtual ~dialog_items() = default;

    virtual std::wstring text(int id) const = 0;
    virtual void set_text(int id, const std::wstring& text) = 0;
    virtual bool enabled(int id) const = 0;
    virtual void enable(int id, bool on) = 0;
    virtual bool checked(int id) const = 0;
    virtual void set_checked(int id, bool on) = 0;
    // Shows a secret edit field's text as dots, or as it stands.
    virtual void set_masked(int id, bool masked) = 0;
    virtual bool masked(int id) const = 0;

    // Lists and drop-down lists. Returns the index the entry got; a sorted
    // list puts it in order.
    virtual int add_string(int id, const std::wstring& text) = 0;
    virtual int item_count(int id) const = 0;
    virtual std::wstring item_text(int id, int index) const = 0;
    virtual void set_item_data(int id, int index, std::intptr_t data) = 0;
    virtual std::intptr_t item_data(int id, int index) const = 0;
    // -1 when nothing is selected.
    virtual int selection(int id) const = 0;
    virtual void select(int id, int index) = 0;

    // The control with the keyboard focus, by identifier; 0 for none.
    virtual int focus() const = 0;
    virtual void set_focus(int id) = 0;
};

enum dialog_result : int {
    dialog_ok = 1,
    dialog_cancel = 2,
};

// Notification codes that controls send with their identifier.
enum dialog_notification : int {
    // A drop-down list's chosen entry changed.
    selection_changed = 1,
    // A check box was ticked or cleared.
    check_toggled = 2,
    // Tab pressed in a list box; when the dialog does not handle it, the
    // focus moves on as usual.
    list_tab_pressed = 9,
};

// A modal dialog built from a template. Whoever shows it (user_dialogs)
// hands it its controls, calls begin, feeds it the buttons the user presses
// and closes it once it has ended.
class dialog : public window {
public:
    explicit dialog(const dialog_template& resource) : resource_(resource) {}

    const dialog_template& resource() const { return resource_; }

    // REQUIRES: `controls` outlives the dialog's time on screen.
    void begin(dialog_items& controls);
    // A button press or other command from control `id`. OK, when ok_allowed
    // agrees, calls on_ok and ends the dialog with dialog_ok, whatever on_ok
    // does; Cancel likewise with on_cancel; anything else goes to command.
    // False when nothing handled it.
    bool press(int id, int code = 0);
    bool ended() const { return ended_; }
    int result() const { return result_; }
    void finish();

protected:
    // Whether OK may end the dialog; a dialog that refuses tells the user why.
    virtual bool ok_allowed() { return true; }
    virtual void on_ok() {}
    virtual void on_cancel() {}
    void end(int result);
    // REQUIRES: the dialog is on screen.
    dialog_items& items() const;

private:
    const dialog_template& resource_;
    dialog_items* items_ = nullptr;
    bool ended_ = false;
    int result_ = 0;
};

// Controls of a dialog on screen, by identifier; thin handles that are
// valid while the dialog is.
class edit_control {
public:
    edit_control(dialog_items& items, int id) : items_(items), id_(id) {}
    std::wstring text() const { return items_.text(id_); }
    void set_text(const std::wstring& text) { items_.set_text(id_, text); }

private:
    dialog_items& items_;
    int id_;
};

class listbox {
public:
    listbox(dialog_items& items, int id) : items_(items), id_(id) {}
    int add_string(const std::wstring& text) { return items_.add_string(id_, text); }
    std::wstring item_text(int index) const { return items_.item_text(id_, index); }
    int selection() const { return items_.selection(id_); }

private:
    dialog_items& items_;
    int id_;
};

class dropdown {
public:
    dropdown(dialog_items& items, int id) : items_(items), id_(id) {}
    int add_string(const std::wstring& text) { return items_.add_string(id_, text); }
    void set_item_data(int index, std::intptr_t data) { items_.set_item_data(id_, index, data); }
    int selection() const { return items_.selection(id_); }

private:
    dialog_items& items_;
    int id_;
};
