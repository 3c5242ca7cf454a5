#pragma once

#include "toolkit/keys.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum menu_item_flags : unsigned {
    item_normal = 0,
    item_grayed = 1,   // shown disabled
    item_checked = 2,
    item_separator = 4,
};

// A menu as stored in the resources; an entry with children is a submenu.
struct menu_template_item {
    std::wstring text;
    int id = 0;
    unsigned flags = item_normal;
    std::vector<menu_template_item> children = {};
};

class menu;

struct menu_item {
    int id = 0;
    std::wstring text;  // a tab separates the shortcut text shown at the right
    unsigned flags = item_normal;
    std::shared_ptr<menu> submenu;
};

// A menu bar or pop-up menu. Items are found by command identifier in this
// menu and its submenus, the first match winning. A window that shows the
// menu reads it each time it opens, so changes show without more ado.
class menu {
public:
    menu() = default;
    explicit menu(const std::vector<menu_template_item>& items);

    int item_count() const { return static_cast<int>(items_.size()); }
    const menu_item& item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    // The submenu at a position, or null.
    menu* submenu(int index) const;
    // The first submenu whose title, without its mnemonic marker, is
    // `title` ("&Scripts" is found as "Scripts"); null when there is none.
    menu* submenu_titled(std::wstring_view title) const;

    void append(int id, const std::wstring& text, unsigned flags = item_normal);
    void append_separator();
    // Inserts before the item with command `before`; false when there is none.
    bool insert_before(int before, int id, const std::wstring& text, unsigned flags = item_normal);
    // False when no item has the command.
    bool remove(int id);
    bool enable(int id, bool enabled);
    bool check(int id, bool checked);
    bool set_text(int id, const std::wstring& text);
    const menu_item* find(int id) const;

private:
    menu_item* find_item(int id);
    // The list holding the item with command `id` and its position there.
    std::pair<std::vector<menu_item>*, std::size_t> locate(int id);

    std::vector<menu_item> items_;
};

// A menu text as shown: without the "&" that marks the mnemonic letter
// ("&&" stands for one "&").
std::wstring without_mnemonic(std::wstring_view text);

// `text` as a menu shows it letter for letter (a file's name, say): each
// "&" doubled, so that none marks a mnemonic.
std::wstring literal_menu_text(std::wstring_view text);

// The entry for the `index`th (from 0) of a numbered list of names (the
// Window menu's documents, the recent files): its number, which is its
// mnemonic for the first ten ("&1" to "&9", then "1&0"), and the name as it
// stands.
std::wstring numbered_menu_text(std::size_t index, std::wstring_view name);

// A key that stands for a command, whatever pane has the focus.
struct accelerator {
    vkey key = vkey::none;         // a key, with exactly these modifiers
    char32_t character = 0;        // or a typed character, with Alt held
    key_modifiers modifiers = no_modifiers;
    int command = 0;
};

using accelerator_table = std::vector<accelerator>;

// How a menu shows the first key of `table` that stands for `command`
// ("Ctrl+Shift+Z", "F3"); empty when no key does.
std::wstring shortcut_text(const accelerator_table& table, int command);

// The command a key press stands for, if any.
std::optional<int> translate_accelerator(const accelerator_table& table, vkey key, key_modifiers modifiers,
                                         char32_t typed);
