#pragma once

#include <tessel/script.h>

#include <string>
#include <string_view>
#include <vector>

// Hex without separators, either case; the tests only use well-formed text.
std::vector<unsigned char> from_hex(std::string_view hex);
std::string to_hex(const std::vector<unsigned char>& bytes);
CScript script_from_hex(std::string_view hex);
// A stack as "elem,elem" with each element in hex, bottom first; "" for an
// empty stack and "<>" for an empty element.
std::string stack_text(const std::vector<std::vector<unsigned char>>& stack);
