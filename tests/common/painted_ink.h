#pragma once

// Whether text was drawn somewhere: any pixel in the area that is not the
// background. Anti-aliased glyphs of some fonts have no pixel of the text
// colour itself, so the exact colour is no test.

#include "toolkit/colour.h"
#include "toolkit/device_context.h"
#include "toolkit/geometry.h"

inline bool has_ink(const image& picture, const rect& area, colour background)
{
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y)
            if (picture.pixel(x, y) != background)
                return true;
    return false;
}
