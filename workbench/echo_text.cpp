#include "workbench/echo_text.h"

#include <tessel/hex.h>

#include <cstdint>
#include <utility>

namespace {

// The length of the valid UTF-8 sequence at the start of `text` (1 to 4)
// and its code point, or 0 when the first byte begins none.
std::size_t utf8_sequence(std::string_view text, std::uint32_t& code_point)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    std::uint32_t least;  // the smallest code point of that length: no overlong forms
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2, least = 0x80, code_point = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, least = 0x800, code_point = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, least = 0x10000, code_point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        code_point = code_point << 6 | (byte(i) & 0x3f);
    }
    const bool surrogate = code_point >= 0xd800 && code_point <= 0xdfff;
    if (code_point < least || code_point > 0x10ffff || surrogate)
        return 0;
    return length;
}

// Characters that show as nothing, or as a plain space, though they are not
// one: a message quoting a word that holds one would look as if the word
// were fine. Format characters (the byte-order mark, zero-width and
// direction marks) and the spaces other than the ASCII one.
bool is_invisible(std::uint32_t code_point)
{
    static constexpr std::pair<std::uint32_t, std::uint32_t> ranges[] = {
        {0x00a0, 0x00a0}, {0x00ad, 0x00ad}, {0x034f, 0x034f}, {0x061c, 0x061c}, {0x115f, 0x1160},
        {0x1680, 0x1680}, {0x17b4, 0x17b5}, {0x180b, 0x180f}, {0x2000, 0x200f}, {0x2028, 0x202f},
        {0x205f, 0x206f}, {0x3000, 0x3000}, {0x3164, 0x3164}, {0xfe00, 0xfe0f}, {0xfeff, 0xfeff},
        {0xffa0, 0xffa0}, {0xfff0, 0xfffb}, {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff},
    };
    for (const auto& [first, last] : ranges)
        if (code_point >= first && code_point <= last)
            return true;
    return false;
}

bool is_printable(std::uint32_t code_point)
{
    return ((code_point >= 0x20 && code_point < 0x7f) || code_point >= 0xa0) && !is_invisible(code_point);
}

void append_escaped(std::string& out, char c)
{
    const auto b = static_cast<unsigned char>(c);
    out += "\\x";
    append_hex(out, &b, 1);
}

}  // namespace

std::string terminal_text(std::string_view text, std::size_t max_chars)
{
    std::string out;
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (chars == max_chars) {
            out += "... (" + std::to_string(text.size() - i) + " more bytes)";
            break;
        }
        std::uint32_t code_point = 0;
        const std::size_t length = utf8_sequence(text.substr(i), code_point);
        const bool shown = length != 0 && is_printable(code_point);
        if (shown)
            out.append(text.substr(i, length));
        else
            append_escaped(out, text[i]);
        i += shown ? length : 1;
        ++chars;
    }
    return out;
}

std::string utf8_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code_point = 0;
        const std::size_t length = utf8_sequence(text.substr(i), code_point);
        if (length == 0) {
            append_escaped(out, text[i]);
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::size_t character_count(std::string_view text)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++chars) {
        std::uint32_t code_point = 0;
        const std::size_t length = utf8_sequence(text.substr(i), code_point);
        i += length == 0 ? 1 : length;
    }
    return chars;
}
