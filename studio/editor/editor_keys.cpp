/*
 * Turns a control character back into its letter, 3 into C, and looks that up with Ctrl in the
 * accelerator table.
 */
#include "editor/editor_keys.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "toolkit/menu.h"

std::optional<int> editor_command(char32_t code, key_modifiers modifiers)
{
    if (code < 1 || code > 26)
        return std::nullopt;
    const vkey letter = letter_key(static_cast<char>('A' + code - 1));
    return translate_accelerator(accelerator_resource(resource::editor_keys), letter, modifiers | control_held, 0);
}
