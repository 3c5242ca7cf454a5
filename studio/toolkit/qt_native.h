#pragma once

// The Qt objects behind the toolkit's types. Only the toolkit's own
// sources include this header.

#include "toolkit/colour.h"
#include "toolkit/device_context.h"
#include "toolkit/drawing.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>

inline QColor to_qt(colour c)
{
    return QColor(c.red, c.green, c.blue);
}

inline colour from_qt(const QColor& c)
{
    return rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

inline QRect to_qt(const rect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

inline rect from_qt(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

struct font::native {
    QFont qfont;
    text_metrics metrics;
};

struct bitmap::native {
    QImage pixels;  // ARGB; the transparent colour is chosen when drawing
};

struct image::native {
    QImage pixels;
};

struct device_context::native {
    QPainter* painter = nullptr;
    std::unique_ptr<QPainter> owned_painter;  // when painting an image
    const font* current_font = nullptr;
    QColor text_colour = Qt::black;
    QColor background = Qt::white;
    bool transparent = false;
    QPen current_pen{Qt::black};
    QPoint position;
};
