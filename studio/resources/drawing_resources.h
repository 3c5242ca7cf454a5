#pragma once

#include "toolkit/drawing.h"

#include <string>
#include <string_view>
#include <unordered_map>

// The named brushes, pens and fonts that every painting routine of the
// studio looks up, created once per process. An unknown name throws
// std::out_of_range.
class drawing_resources {
public:
    // The process's resources, created on first use for the screen's dots
    // per inch. REQUIRES a running application.
    static const drawing_resources& get();

    explicit drawing_resources(int dots_per_inch);

    const brush& brush_named(std::string_view name) const;
    const pen& pen_named(std::string_view name) const;
    const font& font_named(std::string_view name) const;

private:
    template <class T>
    using table = std::unordered_map<std::string, T>;

    table<brush> brushes_;
    table<pen> pens_;
    table<font> fonts_;
};
