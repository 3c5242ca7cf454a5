#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// User text that the tool and the studio write back (script lines, parse
// messages, file names) may hold any bytes. These keep a terminal, a message
// box and a JSON reader safe.

// Printable characters of valid UTF-8 are kept; every other byte (controls,
// invalid sequences, and the bytes of characters that show as nothing or as
// a plain space though they are none, such as a byte-order mark or a
// zero-width space) becomes "\xNN". After `max_chars` characters the rest
// is cut and replaced by "... (N more bytes)".
std::string terminal_text(std::string_view text, std::size_t max_chars = 200);

// How a message quotes a name or a line read from a file: terminal_text cut
// short enough for a message box line.
inline std::string quoted_text(std::string_view text)
{
    return terminal_text(text, 100);
}

// Valid UTF-8 is kept as it is (JSON escapes the controls itself); every
// byte that is not part of a valid sequence becomes the text "\xNN".
std::string utf8_text(std::string_view text);

// The number of UTF-8 characters in `text`, counting each invalid byte as one.
std::size_t character_count(std::string_view text);
