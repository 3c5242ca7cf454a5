/*
 * Draws shapes, text and pictures through a QPainter held in the native state, which also keeps
 * the pen, text colours, background mode and current position between calls. A context either
 * makes its own painter over an image or adopts a surface that brings one. Font and clipping go to
 * the painter at once, while the pen is stored and set again just before each outline or line,
 * because drawing text changes the painter's pen too.
 */
#include "toolkit/device_context.h"

#include "toolkit/qt_native.h"

#include <QPaintDevice>

#include <cstdlib>

namespace {

QString from_narrow(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

device_context::device_context(image& target) : native_(std::make_unique<native>())
{
    native_->owned_painter = std::make_unique<QPainter>(&target.native_image().pixels);
    native_->painter = native_->owned_painter.get();
}

// The surface must arrive with `painter` set, since the drawing methods use it as it is.
device_context::device_context(std::unique_ptr<native> surface) : native_(std::move(surface)) {}

// Defined here because unique_ptr needs the complete `native` type to delete it.
device_context::~device_context() = default;

void device_context::fill_rect(const rect& r, const brush& b)
{
    if (!r.empty())
        native_->painter->fillRect(to_qt(r), to_qt(b.fill));
}

void device_context::rectangle(const rect& r, const brush& b)
{
    if (r.empty())
        return;
    QPainter& p = *native_->painter;
    p.fillRect(to_qt(r), to_qt(b.fill));
    p.setPen(native_->current_pen);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the size it is given, so one is
    // taken off: a rectangle 10 wide at left 0 paints columns 0 to 9.
    p.drawRect(r.left, r.top, r.width() - 1, r.height() - 1);
}

void device_context::select_pen(const pen& p)
{
    native_->current_pen = QPen(to_qt(p.stroke), p.width);
}

void device_context::move_to(int x, int y)
{
    native_->position = QPoint(x, y);
}

void device_context::line_to(int x, int y)
{
    const QPoint from = native_->position;
    const QPoint to(x, y);
    // The position moves even when the line turns out to have no length.
    native_->position = to;
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    if (dx == 0 && dy == 0)
        return;
    // Stop one pixel short along the longer axis, leaving the end point
    // for the next segment.
    QPoint last = to;
    // From (0, 0), a line to (5, 2) stops at (4, 2) and one to (2, 5) at (2, 4). A tie shortens x;
    // as both differences are not zero, the one chosen here never is, so its sign gives the
    // direction.
    if (std::abs(dx) >= std::abs(dy))
        last.rx() -= dx > 0 ? 1 : -1;
    else
        last.ry() -= dy > 0 ? 1 : -1;
    QPainter& p = *native_->painter;
    p.setPen(native_->current_pen);
    p.drawLine(from, last);
}

void device_context::select_font(const font& f)
{
    // Only the address is kept, so the font must stay alive while it is selected.
    native_->current_font = &f;
    native_->painter->setFont(f.native_font().qfont);
}

const font* device_context::selected_font() const
{
    return native_->current_font;
}

void device_context::set_text_colour(colour c)
{
    native_->text_colour = to_qt(c);
}

void device_context::set_background_transparent(bool transparent)
{
    native_->transparent = transparent;
}

void device_context::set_background_colour(colour c)
{
    native_->background = to_qt(c);
}

namespace {

void draw_text(device_context::native& n, int x, int y, const QString& s)
{
    QPainter& p = *n.painter;
    const QFontMetrics m = p.fontMetrics();
    if (!n.transparent)
        p.fillRect(QRect(x, y, m.horizontalAdvance(s), m.height()), n.background);
    p.setPen(n.text_colour);
    // drawText takes the baseline, so adding the ascent puts the top of the cell at y.
    p.drawText(x, y + m.ascent(), s);
}

}  // namespace

void device_context::text_out(int x, int y, std::string_view narrow)
{
    draw_text(*native_, x, y, from_narrow(narrow));
}

void device_context::text_out(int x, int y, std::wstring_view wide)
{
    draw_text(*native_, x, y, QString::fromWCharArray(wide.data(), static_cast<qsizetype>(wide.size())));
}

extent device_context::text_extent(std::string_view narrow) const
{
    const QFontMetrics m = native_->painter->fontMetrics();
    return {m.horizontalAdvance(from_narrow(narrow)), m.height()};
}

text_metrics device_context::metrics() const
{
    // The font's own metrics are preferred because for a fixed pitch they give the width of a '9',
    // not Qt's average.
    if (native_->current_font)
        return native_->current_font->metrics();
    const QFontMetrics m = native_->painter->fontMetrics();
    return {m.height(), m.ascent(), std::max(0, m.leading()), m.averageCharWidth()};
}

void device_context::set_clip(const rect& r)
{
    native_->painter->setClipRect(to_qt(r));
}

void device_context::remove_clip()
{
    native_->painter->setClipping(false);
}

void device_context::draw_bitmap(const bitmap& b, int x, int y, colour transparent)
{
    const QImage& pixels = b.native_bitmap().pixels;
    const QRgb key = to_qt(transparent).rgb();
    QPainter& p = *native_->painter;
    for (int row = 0; row < pixels.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(row));
        for (int col = 0; col < pixels.width(); ++col) {
            // Masking with 0xFFFFFF compares red, green and blue only, leaving out the alpha byte.
            if ((line[col] & 0xFFFFFF) != (key & 0xFFFFFF))
                p.fillRect(x + col, y + row, 1, 1, QColor::fromRgb(line[col]));
        }
    }
}

void device_context::draw_image(image& source, int x, int y)
{
    native_->painter->drawImage(x, y, source.native_image().pixels);
}

int device_context::dots_per_inch() const
{
    const QPaintDevice* device = native_->painter->device();
    return device ? device->logicalDpiY() : 96;
}
