/*
 * Keeps a dialog's controls as plain values in a map keyed by identifier, filled from the template
 * on construction. Lookups go through at, which throws for an unknown identifier. Reading an entry
 * or setting its data also has its index checked by entry_at, whereas select turns a bad index
 * into no selection.
 */
#include "toolkit/dialog_state.h"

#include <algorithm>
#include <stdexcept>
#include <string>

dialog_state::dialog_state(const dialog_template& resource)
{
    for (const control_template& c : resource.controls) {
        // Static controls share one identifier, so they would all land on a single map entry.
        if (c.id == static_control_id)
            continue;
        control& made = controls_[c.id];
        made.text = c.text;
        made.enabled = !(c.style & style_disabled);
        made.sorted = c.style & style_sorted;
        made.masked = c.style & style_secret;
    }
}

dialog_state::control& dialog_state::at(int id)
{
    // Uses find because operator[] would quietly add a control for an unknown identifier.
    const auto it = controls_.find(id);
    if (it == controls_.end())
        throw std::out_of_range("no dialog control " + std::to_string(id));
    return it->second;
}

const dialog_state::control& dialog_state::at(int id) const
{
    // Casting const away is sound here because the other overload only looks the control up and
    // changes nothing.
    return const_cast<dialog_state*>(this)->at(id);
}

const dialog_state::entry& dialog_state::entry_at(int id, int index) const
{
    const control& c = at(id);
    if (index < 0 || index >= static_cast<int>(c.entries.size()))
        throw std::out_of_range("no entry " + std::to_string(index) + " in dialog control " + std::to_string(id));
    return c.entries[static_cast<std::size_t>(index)];
}

std::wstring dialog_state::text(int id) const
{
    return at(id).text;
}

void dialog_state::set_text(int id, const std::wstring& text)
{
    at(id).text = text;
}

bool dialog_state::enabled(int id) const
{
    return at(id).enabled;
}

void dialog_state::enable(int id, bool on)
{
    at(id).enabled = on;
}

bool dialog_state::checked(int id) const
{
    return at(id).checked;
}

void dialog_state::set_checked(int id, bool on)
{
    at(id).checked = on;
}

int dialog_state::add_string(int id, const std::wstring& text)
{
    control& c = at(id);
    auto where = c.entries.end();
    // Unsorted lists append. In a sorted one upper_bound places equal text after what is there:
    // adding "b" to "a", "b", "c" returns 2. Order follows character codes, so "Z" comes before
    // "a". A later insertion can shift the returned index.
    if (c.sorted)
        where = std::upper_bound(c.entries.begin(), c.entries.end(), text,
                                 [](const std::wstring& t, const entry& e) { return t < e.text; });
    where = c.entries.insert(where, entry{text, 0});
    return static_cast<int>(where - c.entries.begin());
}

int dialog_state::item_count(int id) const
{
    return static_cast<int>(at(id).entries.size());
}

std::wstring dialog_state::item_text(int id, int index) const
{
    return entry_at(id, index).text;
}

void dialog_state::set_item_data(int id, int index, std::intptr_t data)
{
    // Called just for its range check; the entry it returns is const, so the write goes through
    // at.
    entry_at(id, index);
    at(id).entries[static_cast<std::size_t>(index)].data = data;
}

std::intptr_t dialog_state::item_data(int id, int index) const
{
    return entry_at(id, index).data;
}

int dialog_state::selection(int id) const
{
    return at(id).selection;
}

void dialog_state::select(int id, int index)
{
    control& c = at(id);
    c.selection = index >= 0 && index < static_cast<int>(c.entries.size()) ? index : -1;
}

void dialog_state::set_focus(int id)
{
    at(id);  // throws for an unknown control
    focus_ = id;
}
