/*
 * Keeps menus as trees of items and maps key presses to commands. Edits by command identifier go
 * through one depth-first search, which yields the owning list and an index, so that an item can
 * be inserted or erased inside a submenu as well. The accelerator functions scan the same table
 * from the front, one to find a command and the other to show its key. Item pointers from a lookup
 * hold only until their list is changed.
 */
#include "toolkit/menu.h"

menu::menu(const std::vector<menu_template_item>& items)
{
    for (const menu_template_item& t : items) {
        menu_item made{t.id, t.text, t.flags, nullptr};
        // Copying a menu copies its items but shares these submenus, so an edit inside one shows
        // in both copies.
        if (!t.children.empty())
            made.submenu = std::make_shared<menu>(t.children);
        items_.push_back(std::move(made));
    }
}

menu* menu::submenu(int index) const
{
    return item(index).submenu.get();
}

menu* menu::submenu_titled(std::wstring_view title) const
{
    for (const menu_item& i : items_)
        if (i.submenu && without_mnemonic(i.text) == title)
            return i.submenu.get();
    return nullptr;
}

std::wstring without_mnemonic(std::wstring_view text)
{
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the marker and keeps the character after it, so "A&&B" becomes "A&B". A single "&"
        // at the very end has nothing to mark and stays.
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

std::wstring numbered_menu_text(std::size_t index, std::wstring_view name)
{
    std::wstring number = std::to_wstring(index + 1);
    // The marker goes before the last digit: index 9 makes "10" and then "1&0", while index 10
    // gives a plain "11".
    if (index < 10)
        number.insert(number.size() - 1, L"&");
    return number + L" " + literal_menu_text(name);
}

std::wstring literal_menu_text(std::wstring_view text)
{
    std::wstring literal;
    for (const wchar_t c : text) {
        if (c == L'&')
            literal += L'&';
        literal += c;
    }
    return literal;
}

void menu::append(int id, const std::wstring& text, unsigned flags)
{
    items_.push_back({id, text, flags, nullptr});
}

void menu::append_separator()
{
    items_.push_back({0, L"", item_separator, nullptr});
}

std::pair<std::vector<menu_item>*, std::size_t> menu::locate(int id)
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // An entry with a submenu is searched but not matched by its own id. Separators are passed
        // over too, since they are appended with id 0 and would otherwise answer to it.
        if (items_[i].submenu) {
            if (const auto found = items_[i].submenu->locate(id); found.first)
                return found;
        } else if (items_[i].id == id && !(items_[i].flags & item_separator)) {
            return {&items_, i};
        }
    }
    return {nullptr, 0};
}

menu_item* menu::find_item(int id)
{
    const auto [list, index] = locate(id);
    return list ? &(*list)[index] : nullptr;
}

const menu_item* menu::find(int id) const
{
    // The search changes nothing; the cast only lets both lookups share it.
    return const_cast<menu*>(this)->find_item(id);
}

bool menu::insert_before(int before, int id, const std::wstring& text, unsigned flags)
{
    const auto [list, index] = locate(before);
    if (!list)
        return false;
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), menu_item{id, text, flags, nullptr});
    return true;
}

bool menu::remove(int id)
{
    const auto [list, index] = locate(id);
    if (!list)
        return false;
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool menu::enable(int id, bool enabled)
{
    menu_item* item = find_item(id);
    // Only the one bit changes, so a checked item (2) becomes 3 when grayed and returns to 2 when
    // enabled.
    if (item)
        item->flags = enabled ? item->flags & ~item_grayed : item->flags | item_grayed;
    return item != nullptr;
}

bool menu::check(int id, bool checked)
{
    menu_item* item = find_item(id);
    if (item)
        item->flags = checked ? item->flags | item_checked : item->flags & ~item_checked;
    return item != nullptr;
}

bool menu::set_text(int id, const std::wstring& text)
{
    menu_item* item = find_item(id);
    if (item)
        item->text = text;
    return item != nullptr;
}

std::optional<int> translate_accelerator(const accelerator_table& table, vkey key, key_modifiers modifiers,
                                         char32_t typed)
{
    for (const accelerator& a : table) {
        // A character entry needs Alt and ignores its own key and modifiers fields. A key entry
        // needs the exact modifiers, so Ctrl+Shift+Z does not trigger an entry for Ctrl+Z.
        if (a.character != 0) {
            if (typed == a.character && (modifiers & alt_held))
                return a.command;
        } else if (a.key == key && a.modifiers == modifiers) {
            return a.command;
        }
    }
    return std::nullopt;
}

namespace {

std::wstring key_name(vkey key)
{
    const int code = static_cast<int>(key);
    if (code >= 'A' && code <= 'Z')
        return std::wstring(1, static_cast<wchar_t>(code));
    // The function key codes are consecutive: 0x72 - 0x70 + 1 gives "F3".
    if (key >= vkey::f1 && key <= vkey::f12)
        return L"F" + std::to_wstring(code - static_cast<int>(vkey::f1) + 1);
    switch (key) {
    case vkey::tab: return L"Tab";
    case vkey::del: return L"Del";
    case vkey::home: return L"Home";
    case vkey::end: return L"End";
    case vkey::menu: return L"Menu";
    default: return L"?";
    }
}

}  // namespace

std::wstring shortcut_text(const accelerator_table& table, int command)
{
    for (const accelerator& a : table) {
        // Entries for typed characters are skipped, so a command reached only through them gets an
        // empty text.
        if (a.command != command || a.character != 0)
            continue;
        std::wstring text;
        if (a.modifiers & control_held)
            text += L"Ctrl+";
        if (a.modifiers & shift_held)
            text += L"Shift+";
        if (a.modifiers & alt_held)
            text += L"Alt+";
        return text + key_name(a.key);
    }
    return {};
}
