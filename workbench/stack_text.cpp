/*
 * Writes a stack element as text, either as bare bytes in braces or with its number and characters
 * noted after them. Shortening affects only what is printed: the number and the printable test use
 * the whole element.
 */
#include "workbench/stack_text.h"

#include <tessel/hex.h>
#include <tessel/script_num.h>

#include <algorithm>

namespace {

// Must stay at least twice `chars_kept`, or the count left out would wrap below zero. At 33 bytes,
// 33 - 2 * 16 leaves out 1 character.
constexpr std::size_t shortened_above = 32;
constexpr std::size_t bytes_kept = 8;   // at each end
constexpr std::size_t chars_kept = 16;  // at each end

void append_byte(std::string& text, unsigned char byte)
{
    text += "0x";
    append_hex(text, &byte, 1);
}

std::string left_out(std::size_t count)
{
    return "...(" + std::to_string(count) + " bytes)...";
}

}  // namespace

std::string stack_element_text(const std::vector<unsigned char>& element)
{
    std::string text = "{";
    for (std::size_t i = 0; i < element.size(); ++i) {
        if (i != 0)
            text += ", ";
        append_byte(text, element[i]);
    }
    text += '}';
    return text;
}

std::string readable_stack_element(const std::vector<unsigned char>& element, bool full)
{
    const std::size_t size = element.size();
    const bool shortened = !full && size > shortened_above;
    std::string text = "{";
    for (std::size_t i = 0; i < size; ++i) {
        if (i != 0)
            text += ", ";
        if (shortened && i == bytes_kept) {
            text += left_out(size - 2 * bytes_kept) + ", ";
            // Jumps to the tail: of 40 bytes, 0 to 7 are written, 24 are counted as left out, and
            // writing resumes at byte 32.
            i = size - bytes_kept;
        }
        append_byte(text, element[i]);
    }
    text += '}';

    std::string notes;
    if (const auto number = CScriptNum::decode(element, false))
        notes = std::to_string(number->value());
    const bool printable = std::all_of(element.begin(), element.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
    // all_of is true for an empty element, so the size test keeps {} from gaining an empty quoted
    // text.
    if (size != 0 && printable) {
        if (!notes.empty())
            notes += ", ";
        notes += '"';
        for (std::size_t i = 0; i < size; ++i) {
            if (shortened && i == chars_kept) {
                notes += left_out(size - 2 * chars_kept);
                i = size - chars_kept;
            }
            const char c = static_cast<char>(element[i]);
            // Escaped so that a quote inside the text cannot be taken for the closing one.
            if (c == '"' || c == '\\')
                notes += '\\';
            notes += c;
        }
        notes += '"';
    }
    if (!notes.empty())
        text += " (" + notes + ")";
    return text;
}
