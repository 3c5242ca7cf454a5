/*
 * Formats a stack element by encoding one byte at a time, so that each gets its own prefix and
 * separator.
 */
#include "bitcoin/stack_text.h"

#include "bitcoin/hex.h"

std::string stack_element_text(const std::vector<unsigned char>& element)
{
    std::string text = "{";
    for (std::size_t i = 0; i < element.size(); ++i) {
        if (i != 0)
            text += ", ";
        text += "0x";
        text += encode_hex(&element[i], 1);
    }
    text += '}';
    return text;
}
