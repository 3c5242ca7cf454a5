#pragma once

#include <array>
#include <string_view>

// The words of the Tessel grammar; none of them is an identifier. Header-only
// so that the studio's colouring reads the same list without linking the
// compiler.
inline constexpr std::array<std::string_view, 7> tessel_keywords{"if", "else", "for", "in", "and", "or", "Assert"};

// Words that name values rather than variables: the two boolean constants,
// and the top of the main stack, which can be read and assigned.
inline constexpr std::string_view tessel_true = "true";
inline constexpr std::string_view tessel_false = "false";
inline constexpr std::string_view tessel_tos = "tos";
inline constexpr std::array<std::string_view, 3> tessel_value_words{tessel_true, tessel_false, tessel_tos};
