#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <limits>

namespace velmora::platform {

// A rectangle with exclusive right and bottom edges, as the drawing rules are written.
struct WinRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const WinRect&, const WinRect&) = default;
};

// The same rectangle in Qt's terms: origin and size.
inline QRect ToQRect(const WinRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// A value computed wide (edges of widths up to the largest int) brought back into the int range.
inline int Saturated(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Pixels from (x0, y0) to (x1, y1), both ends included; nothing when the span is turned round.
inline void FillSpan(QPainter& canvas, int x0, int y0, int x1, int y1, const QColor& color) {
    if (x1 < x0 || y1 < y0) {
        return;
    }
    canvas.fillRect(QRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1), color);
}

} // namespace velmora::platform
