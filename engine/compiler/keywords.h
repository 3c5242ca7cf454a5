#pragma once

#include <array>
#include <string_view>

// The words of the Tessel grammar; none of them is an identifier. Header-only
// so that the studio's colouring reads the same list without linking the
// compiler.
inline constexpr std::array<std::string_view, 7> tessel_keywords{"if", "else", "for", "in", "and", "or", "Assert"};
