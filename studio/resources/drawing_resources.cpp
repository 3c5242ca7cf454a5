/*
 * Builds fixed tables of brushes, pens and fonts and finds entries by name. The constructor fills
 * all three tables, and the three accessors share one lookup, which differs only in the table and
 * the word used in its error message.
 */
#include "resources/drawing_resources.h"

#include <stdexcept>

namespace {

template <class T>
const T& lookup(const std::unordered_map<std::string, T>& table, std::string_view name, const char* kind)
{
    // The tables are keyed by std::string without a transparent hash, so the view is copied into a
    // key for each lookup.
    const auto it = table.find(std::string(name));
    if (it == table.end())
        throw std::out_of_range(std::string("no ") + kind + " named " + std::string(name));
    // The reference points into the table, so it must not outlive the drawing_resources object.
    return it->second;
}

}  // namespace

drawing_resources::drawing_resources(int dots_per_inch)
    : brushes_{
          {"Background", {rgb(230, 230, 250)}},
          {"Khaki", {rgb(240, 230, 140)}},
          {"DkBlue", {rgb(32, 64, 96)}},
          {"LtBlue", {rgb(45, 89, 134)}},
          {"White", {rgb(255, 255, 255)}},
      },
      pens_{
          {"CardEdge", {rgb(218, 165, 32)}},
          {"Tab.X.Pen1", {rgb(119, 136, 153)}},
          {"Tab.X.Pen2", {rgb(219, 228, 240)}},
          {"Tab.X.Active.Pen1", {rgb(192, 160, 91)}},
          {"Tab.X.Active.Pen2", {rgb(153, 102, 51)}},
          {"Tab.X.MouseOver.Pen1", {rgb(128, 128, 128)}},
          {"Tab.X.MouseOver.Pen2", {rgb(0, 0, 0)}},
          {"DkGrey", {rgb(192, 192, 192)}},
          {"Tab.Arrow", {rgb(255, 255, 255)}},
          {"Tab.Arrow.Dim", {rgb(119, 136, 153)}},
      }
{
    // Only the fonts depend on the dots per inch, so another density needs another object.
    fonts_.emplace("Dflt", font("Consolas", 80, font_pitch::fixed, dots_per_inch));
    fonts_.emplace("Tab", font("Calibri", 95, font_pitch::variable, dots_per_inch));
}

const brush& drawing_resources::brush_named(std::string_view name) const
{
    return lookup(brushes_, name, "brush");
}

const pen& drawing_resources::pen_named(std::string_view name) const
{
    return lookup(pens_, name, "pen");
}

const font& drawing_resources::font_named(std::string_view name) const
{
    return lookup(fonts_, name, "font");
}
