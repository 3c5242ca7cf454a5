#include "test_util.h"

std::vector<unsigned char> from_hex(std::string_view hex)
{
    auto nibble = [](char c) -> unsigned char {
        if (c >= '0' && c <= '9')
            return static_cast<unsigned char>(c - '0');
        return static_cast<unsigned char>((c | 0x20) - 'a' + 10);
    };
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return bytes;
}

std::string to_hex(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

CScript script_from_hex(std::string_view hex)
{
    return CScript(from_hex(hex));
}

std::string stack_text(const std::vector<std::vector<unsigned char>>& stack)
{
    std::string text;
    for (const auto& element : stack) {
        if (!text.empty())
            text += ',';
        text += element.empty() ? "<>" : to_hex(element);
    }
    return text;
}
