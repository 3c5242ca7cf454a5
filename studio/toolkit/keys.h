#pragma once

#include <cstdint>

// Key codes of key-down notifications. The numbers are the classic virtual
// key codes, so letters and digits are their upper-case ASCII codes.
enum class vkey : int {
    none = 0,
    back = 0x08,
    tab = 0x09,
    enter = 0x0D,
    shift = 0x10,
    control = 0x11,
    alt = 0x12,
    escape = 0x1B,
    space = 0x20,
    page_up = 0x21,
    page_down = 0x22,
    end = 0x23,
    home = 0x24,
    left = 0x25,
    up = 0x26,
    right = 0x27,
    down = 0x28,
    insert = 0x2D,
    del = 0x2E,
    menu = 0x5D,  // the context-menu key
    f1 = 0x70,
    f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

constexpr vkey letter_key(char upper_case)
{
    return static_cast<vkey>(upper_case);
}

// Modifier keys held while a key or button was pressed.
enum key_modifiers : std::uint32_t {
    no_modifiers = 0,
    shift_held = 1,
    control_held = 2,
    alt_held = 4,
};

constexpr key_modifiers operator|(key_modifiers a, key_modifiers b)
{
    return static_cast<key_modifiers>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

// Character notifications carry the typed code point. Keys that type
// control codes arrive as those codes, and Ctrl+A..Ctrl+Z as 1..26.
namespace char_code {
constexpr char32_t ctrl_a = 0x01;
constexpr char32_t backspace = 0x08;
constexpr char32_t tab = 0x09;
constexpr char32_t enter = 0x0D;
constexpr char32_t escape = 0x1B;
constexpr char32_t ctrl_c = 0x03;
constexpr char32_t ctrl_v = 0x16;
constexpr char32_t ctrl_x = 0x18;
constexpr char32_t ctrl_y = 0x19;
constexpr char32_t ctrl_z = 0x1A;
}  // namespace char_code

// Whether a key press that produced `typed` goes to the focused pane as a
// character. A key with Alt held never types (Alt opens menus), and with
// Ctrl held only the control codes (Ctrl+C and the like) do.
constexpr bool reaches_as_character(char32_t typed, key_modifiers modifiers)
{
    if (typed == 0 || (modifiers & alt_held))
        return false;
    return !(modifiers & control_held) || typed < 0x20;
}

// Requests of a scroll bar; on a horizontal bar "up" is left.
enum class scroll_request {
    line_up,
    line_down,
    page_up,
    page_down,
    thumb_position,  // the user released the thumb at a position
    thumb_track,     // the thumb is being dragged
    top,
    bottom,
    end_scroll,
};
