#pragma once

#include "toolkit/drawing.h"

#include <memory>
#include <string_view>

// A drawing surface with the current pen, font, text colour and background
// mode, over a window being painted or an image. Text is drawn with its
// cell's top-left corner at the given point.
class device_context {
public:
    struct native;

    // Paints into `target`, which must outlive the context.
    explicit device_context(image& target);
    // Wraps a surface the toolkit is painting; used by the toolkit itself.
    explicit device_context(std::unique_ptr<native> surface);
    ~device_context();
    device_context(const device_context&) = delete;
    device_context& operator=(const device_context&) = delete;

    void fill_rect(const rect& r, const brush& b);
    // Outlines `r` with the current pen and fills the inside with `b`.
    void rectangle(const rect& r, const brush& b);
    void select_pen(const pen& p);
    void move_to(int x, int y);
    // Draws from the current position up to, but not including, (x, y).
    void line_to(int x, int y);

    void select_font(const font& f);
    const font* selected_font() const;
    void set_text_colour(colour c);
    // Transparent text leaves the background behind glyphs untouched;
    // opaque text first fills its cell with the background colour.
    void set_background_transparent(bool transparent);
    void set_background_colour(colour c);
    void text_out(int x, int y, std::string_view narrow);
    void text_out(int x, int y, std::wstring_view wide);
    extent text_extent(std::string_view narrow) const;
    text_metrics metrics() const;

    // Limits drawing to `r` until remove_clip.
    void set_clip(const rect& r);
    void remove_clip();
    void draw_bitmap(const bitmap& b, int x, int y, colour transparent);
    void draw_image(image& source, int x, int y);
    int dots_per_inch() const;

private:
    std::unique_ptr<native> native_;
};
