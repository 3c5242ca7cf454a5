/*
 * Builds the toolkit's colours, fonts and pictures from Qt's own types. A font is set up and
 * measured once, in its constructor, so that metrics just returns stored numbers. A bitmap is made
 * from rows of characters and a palette, while an image starts as one flat colour. Fonts and
 * bitmaps assign `native_` only when construction has succeeded. The palette, screen and font
 * queries need a running QGuiApplication.
 */
#include "toolkit/drawing.h"

#include "toolkit/qt_native.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Looks for the face among the installed families, ignoring case, and otherwise takes the system's
// font of the same pitch, so text laid out in columns still gets a fixed-width font.
QString installed_family(std::string_view face, font_pitch pitch)
{
    const QString wanted = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    if (QFontDatabase::families().contains(wanted, Qt::CaseInsensitive))
        return wanted;
    const auto fallback = pitch == font_pitch::fixed ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont;
    return QFontDatabase::systemFont(fallback).family();
}

}  // namespace

colour system_colour_value(system_colour which)
{
    const QPalette palette = QGuiApplication::palette();
    switch (which) {
    case system_colour::window:
        return from_qt(palette.color(QPalette::Base));
    case system_colour::button_face:
        return from_qt(palette.color(QPalette::Button));
    case system_colour::button_text:
        return from_qt(palette.color(QPalette::ButtonText));
    case system_colour::button_shadow:
        return from_qt(palette.color(QPalette::Mid));
    case system_colour::highlight:
        return from_qt(palette.color(QPalette::Highlight));
    case system_colour::highlight_text:
        return from_qt(palette.color(QPalette::HighlightedText));
    }
    // Reached for a value that matches none of the cases above.
    return {};
}

int screen_dots_per_inch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 dots per inch is assumed.
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

font::font(std::string_view face, int tenths_of_point, font_pitch pitch, int dots_per_inch)
{
    auto made = std::make_shared<native>();
    QFont& f = made->qfont;
    f.setFamily(installed_family(face, pitch));
    f.setFixedPitch(pitch == font_pitch::fixed);
    // The character height in pixels, rounded to nearest as a negative
    // logical height would be.
    const long long product = static_cast<long long>(tenths_of_point) * dots_per_inch;
    // A point is 1/72 inch, so tenths of a point times dots per inch are divided by 720, and
    // adding half of that rounds to nearest. For 100 tenths at 96 dots per inch, (9600 + 360) /
    // 720 gives 13 pixels. The minimum of 1 is there because Qt does not accept a pixel size of
    // zero.
    f.setPixelSize(std::max(1, static_cast<int>((product + 360) / 720)));
    f.setHintingPreference(QFont::PreferFullHinting);
    if (pitch == font_pitch::fixed) {
        // Glyph advances are fractional; spacing each one to the rounded
        // width keeps every column on a whole pixel.
        const qreal advance = QFontMetricsF(f).horizontalAdvance(QLatin1Char('9'));
        const qreal whole = std::max<qreal>(1, std::round(advance));
        // The spacing is added to every advance: a glyph 7.4 wide gets -0.4 and moves on by 7
        // pixels.
        f.setLetterSpacing(QFont::AbsoluteSpacing, whole - advance);
    }
    // Measured only now, so that the widths include the letter spacing set above.
    const QFontMetrics m(f);
    made->metrics.height = m.height();
    made->metrics.ascent = m.ascent();
    // Qt may report a negative leading for some fonts; it counts as none.
    made->metrics.external_leading = std::max(0, m.leading());
    made->metrics.average_char_width =
        pitch == font_pitch::fixed ? m.horizontalAdvance(QLatin1Char('9')) : m.averageCharWidth();
    native_ = std::move(made);
}

const text_metrics& font::metrics() const
{
    return native_->metrics;
}

extent font::text_extent(std::string_view narrow) const
{
    const QFontMetrics m(native_->qfont);
    const QString s = QString::fromUtf8(narrow.data(), static_cast<qsizetype>(narrow.size()));
    return {m.horizontalAdvance(s), m.height()};
}

extent font::text_extent(std::wstring_view wide) const
{
    const QFontMetrics m(native_->qfont);
    const QString s = QString::fromWCharArray(wide.data(), static_cast<qsizetype>(wide.size()));
    return {m.horizontalAdvance(s), m.height()};
}

std::string font::family() const
{
    // QFontInfo tells which family is really in use, which can differ from the one asked for.
    return QFontInfo(native_->qfont).family().toStdString();
}

int font::pixel_height() const
{
    return native_->qfont.pixelSize();
}

// Each string is a row and each character a pixel, coloured by the first palette entry with that
// character. For example, rows "ab" and "ba" make a 2 by 2 checkerboard of two colours.
bitmap::bitmap(const std::vector<std::string_view>& rows, const std::vector<std::pair<char, colour>>& palette)
{
    const int h = static_cast<int>(rows.size());
    // The first row sets the width that the others must match; no rows at all give an empty
    // bitmap.
    const int w = h ? static_cast<int>(rows.front().size()) : 0;
    auto made = std::make_shared<native>();
    // QImage leaves new pixels uninitialised, which is fine because the loops below write each one
    // or throw.
    made->pixels = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        if (static_cast<int>(rows[y].size()) != w)
            throw std::invalid_argument("bitmap rows differ in length");
        for (int x = 0; x < w; ++x) {
            const auto it = std::find_if(palette.begin(), palette.end(),
                                         [c = rows[y][x]](const auto& entry) { return entry.first == c; });
            if (it == palette.end())
                throw std::invalid_argument("bitmap pixel without a palette colour");
            made->pixels.setPixelColor(x, y, to_qt(it->second));
        }
    }
    native_ = std::move(made);
}

int bitmap::width() const
{
    return native_->pixels.width();
}

int bitmap::height() const
{
    return native_->pixels.height();
}

image::image(int width, int height, colour fill) : native_(std::make_unique<native>())
{
    native_->pixels = QImage(width, height, QImage::Format_RGB32);
    native_->pixels.fill(to_qt(fill));
}

image::~image() = default;
// A moved-from image has no pixels object left, so it may only be assigned to or destroyed.
image::image(image&&) noexcept = default;
image& image::operator=(image&&) noexcept = default;

int image::width() const
{
    return native_->pixels.width();
}

int image::height() const
{
    return native_->pixels.height();
}

colour image::pixel(int x, int y) const
{
    // The point must lie inside the image; there is no range check here.
    return from_qt(native_->pixels.pixelColor(x, y));
}

bool image::save_png(const std::string& path) const
{
    // The format is named outright, so the path's extension plays no part. False means that the
    // file could not be written.
    return native_->pixels.save(QString::fromStdString(path), "PNG");
}
