#pragma once

#include "toolkit/colour.h"
#include "toolkit/geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct brush {
    colour fill;
};

struct pen {
    colour stroke;
    int width = 1;
};

// Measurements of a font, in pixels.
struct text_metrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int external_leading = 0;
    int average_char_width = 0;
};

enum class font_pitch { fixed, variable };

// A font created once and shared by every painting that selects it.
// The point size is in tenths of a point; the pixel height follows from
// the dots per inch given at creation, as the character height of the face.
class font {
public:
    struct native;

    // Uses `face` when installed, else the system's fixed-pitch font or its
    // user-interface font according to `pitch`. A fixed-pitch font advances
    // every character by exactly average_char_width pixels, so column x
    // positions and drawn text agree.
    font(std::string_view face, int tenths_of_point, font_pitch pitch, int dots_per_inch);

    const text_metrics& metrics() const;
    extent text_extent(std::string_view narrow) const;
    extent text_extent(std::wstring_view wide) const;
    std::string family() const;
    int pixel_height() const;
    const native& native_font() const { return *native_; }

private:
    std::shared_ptr<const native> native_;
};

// The dots per inch of the primary screen (96 when there is none).
int screen_dots_per_inch();

// A small picture, drawn with one colour as transparent.
class bitmap {
public:
    struct native;

    // `rows` hold one character per pixel; `palette` maps each character
    // used to its colour. Throws std::invalid_argument on a ragged or
    // unknown pixel.
    bitmap(const std::vector<std::string_view>& rows, const std::vector<std::pair<char, colour>>& palette);

    int width() const;
    int height() const;
    const native& native_bitmap() const { return *native_; }

private:
    std::shared_ptr<const native> native_;
};

// An off-screen picture to paint into, for tests, benchmarks and caching.
class image {
public:
    struct native;

    image(int width, int height, colour fill);
    ~image();
    image(image&&) noexcept;
    image& operator=(image&&) noexcept;

    int width() const;
    int height() const;
    colour pixel(int x, int y) const;
    // Writes a PNG file; false when it cannot be written.
    bool save_png(const std::string& path) const;
    native& native_image() { return *native_; }

private:
    std::unique_ptr<native> native_;
};
