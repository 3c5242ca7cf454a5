/*
 * Declares the in-memory dialog controls, where one record type serves every kind of control and
 * the map of records, together with the focus, is the whole state.
 */
#pragma once

#include "toolkit/dialog.h"

#include <map>
#include <vector>

// The controls of a dialog held in memory, initialised from its template:
// how a dialog runs when no display is involved.
class dialog_state : public dialog_items {
public:
    explicit dialog_state(const dialog_template& resource);

    std::wstring text(int id) const override;
    void set_text(int id, const std::wstring& text) override;
    bool enabled(int id) const override;
    void enable(int id, bool on) override;
    bool checked(int id) const override;
    void set_checked(int id, bool on) override;
    // Changes the flag alone; text still returns the real characters.
    void set_masked(int id, bool masked) override { at(id).masked = masked; }
    bool masked(int id) const override { return at(id).masked; }
    int add_string(int id, const std::wstring& text) override;
    int item_count(int id) const override;
    std::wstring item_text(int id, int index) const override;
    void set_item_data(int id, int index, std::intptr_t data) override;
    std::intptr_t item_data(int id, int index) const override;
    int selection(int id) const override;
    void select(int id, int index) override;
    int focus() const override { return focus_; }
    void set_focus(int id) override;

private:
    // One line of a list, with a number the caller may attach to it; the number stays 0 until
    // set_item_data is called.
    struct entry {
        std::wstring text;
        std::intptr_t data = 0;
    };
    struct control {
        std::wstring text;
        bool enabled = true;
        bool checked = false;
        bool masked = false;
        // Set from the template on construction; add_string reads it to choose the place of a new
        // entry.
        bool sorted = false;
        std::vector<entry> entries;
        // Index into `entries`, or -1 when nothing is selected.
        int selection = -1;
    };

    control& at(int id);
    const control& at(int id) const;
    const entry& entry_at(int id, int index) const;

    // Filled by the constructor and neither extended nor reduced afterwards, so references from at
    // stay valid for the object's lifetime.
    std::map<int, control> controls_;
    int focus_ = 0;
};
