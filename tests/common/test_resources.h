#pragma once

// The drawing resources tests paint with, made once for the screen the
// tests run on (offscreen). REQUIRES a running application.

#include "resources/drawing_resources.h"
#include "toolkit/drawing.h"

inline const drawing_resources& test_resources()
{
    static const drawing_resources resources(screen_dots_per_inch());
    return resources;
}
