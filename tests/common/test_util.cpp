/*
 * Converts between hex text and bytes or scripts for the tests, and renders a stack as one
 * comparable line.
 */
#include "test_util.h"

#include <tessel/hex.h>

std::vector<unsigned char> from_hex(std::string_view hex)
{
    std::vector<unsigned char> bytes;
    decode_hex(hex, bytes);
    return bytes;
}

std::string to_hex(const std::vector<unsigned char>& bytes)
{
    return encode_hex(bytes);
}

CScript script_from_hex(std::string_view hex)
{
    return CScript(from_hex(hex));
}

std::string stack_text(const std::vector<std::vector<unsigned char>>& stack)
{
    std::string text;
    for (const auto& element : stack) {
        // Even an empty element adds "<>", so text is empty here only before the first element.
        if (!text.empty())
            text += ',';
        text += element.empty() ? "<>" : to_hex(element);
    }
    return text;
}
