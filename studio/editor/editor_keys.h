#pragma once

#include "toolkit/keys.h"

#include <optional>

// The editing command (Undo, Copy, Paste, Select All...) that a control
// character typed into a pane stands for: Ctrl+A..Ctrl+Z arrive as 1..26
// and are looked up in the editor keys as the letter with Ctrl held.
std::optional<int> editor_command(char32_t code, key_modifiers modifiers);
