#pragma once

#include <cstdint>

// An opaque RGB colour, the value type of every pen, brush and text colour.
struct colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const colour&, const colour&) = default;
};

constexpr colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return colour{r, g, b};
}

// The desktop theme's colours that the studio paints with.
enum class system_colour {
    window,
    button_face,
    button_text,
    button_shadow,
    highlight,
    highlight_text,
};

colour system_colour_value(system_colour which);
