#pragma once

#include <algorithm>
#include <cstdint>

// Pixel geometry in a window's client coordinates. Rectangles are
// half-open: right and bottom lie just outside, as fills and hit tests use.
struct point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const point&, const point&) = default;
};

struct extent {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const extent&, const extent&) = default;
};

struct rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    // The smallest rectangle holding both; an empty side is ignored.
    rect united(const rect& o) const
    {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }

    friend bool operator==(const rect&, const rect&) = default;
};
