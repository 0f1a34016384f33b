#include "platform/bevel.h"

#include <algorithm>
#include <cstdlib>

#include <QPalette>
#include <qdrawutil.h>

#include "platform/colors.h"

namespace velmora::platform {

namespace {

// Coordinates beyond this lie far outside any window; strokes are clipped to it so that frames
// of absurd widths (which turn the rectangle inside out) cannot overflow.
constexpr long long Far = 1LL << 24;

// One straight pen stroke from (x0, y0) towards (x1, y1), the end point excluded, as a one-pixel
// pen draws it. Only horizontal and vertical strokes occur here; they are filled as whole pixel
// rows or columns so that nothing is smoothed or widened.
void Stroke(QPainter& canvas, const QColor& color, long long x0, long long y0, long long x1, long long y1) {
    if (x0 == x1 && y0 == y1) {
        return;
    }
    auto fill = [&](long long left, long long topEdge, long long right, long long bottomEdge) { // both ends included
        left = std::max(left, -Far);
        topEdge = std::max(topEdge, -Far);
        right = std::min(right, Far);
        bottomEdge = std::min(bottomEdge, Far);
        if (left <= right && topEdge <= bottomEdge) {
            canvas.fillRect(QRect(int(left), int(topEdge), int(right - left + 1), int(bottomEdge - topEdge + 1)),
                            color);
        }
    };
    if (x0 == x1) {
        const long long last = y1 > y0 ? y1 - 1 : y1 + 1; // end point excluded
        fill(x0, std::min(y0, last), x0, std::max(y0, last));
    } else {
        const long long last = x1 > x0 ? x1 - 1 : x1 + 1;
        fill(std::min(x0, last), y0, std::max(x0, last), y0);
    }
}

void Shrink(WinRect& rect, int width) {
    rect.Left = Saturated(static_cast<long long>(rect.Left) + width);
    rect.Top = Saturated(static_cast<long long>(rect.Top) + width);
    rect.Right = Saturated(static_cast<long long>(rect.Right) - width);
    rect.Bottom = Saturated(static_cast<long long>(rect.Bottom) - width);
}

} // namespace

void PaintBevelFrame(QPainter& canvas, WinRect& rect, engine::TColor topColor, engine::TColor bottomColor, int width) {
    if (width <= 0) {
        return;
    }
    const QColor top = ResolveColor(topColor);
    const QColor bottom = ResolveColor(bottomColor);

    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    const long long w = static_cast<long long>(rect.Right) - rect.Left;
    const long long h = static_cast<long long>(rect.Bottom) - rect.Top;
    const bool nearby =
        std::max({std::llabs(rect.Left), std::llabs(rect.Top), std::llabs(rect.Right), std::llabs(rect.Bottom)}) <= Far;
    if (nearby && 2LL * width <= std::min(w, h)) {
        // The rings fit inside one another: Qt's shaded panel draws exactly these pixels (light
        // lines to one short of the far corners, dark ones from them).
        QPalette colors;
        colors.setColor(QPalette::Light, top);
        colors.setColor(QPalette::Dark, bottom);
        qDrawShadePanel(&canvas, rect.Left, rect.Top, static_cast<int>(w), static_cast<int>(h), colors, false, width);
        canvas.restore();
        Shrink(rect, width);
        return;
    }
    // Rectangles too small for the rings, turned inside out or far away: the rings one by one,
    // saturating, as the rule describes them.
    const long long r = static_cast<long long>(rect.Right) - 1;
    const long long b = static_cast<long long>(rect.Bottom) - 1;
    // Rings past the larger side lie wholly outside the rectangle (they would only paint around
    // it); stopping there keeps huge widths cheap.
    const long long spanX = std::llabs(static_cast<long long>(rect.Right) - rect.Left);
    const long long spanY = std::llabs(static_cast<long long>(rect.Bottom) - rect.Top);
    const long long outside = std::max(spanX, spanY) + 1;
    const int rings = static_cast<int>(std::min<long long>(width, outside));
    for (int k = 0; k < rings; ++k) {
        const long long L = static_cast<long long>(rect.Left) + k;
        const long long T = static_cast<long long>(rect.Top) + k;
        const long long R = r - k;
        const long long B = b - k;
        // Polyline (L, B) -> (L, T) -> (R, T).
        Stroke(canvas, top, L, B, L, T);
        Stroke(canvas, top, L, T, R, T);
        // Polyline (R, T) -> (R, B) -> (L - 1, B): paints over the two corners it shares.
        Stroke(canvas, bottom, R, T, R, B);
        Stroke(canvas, bottom, R, B, L - 1, B);
    }
    canvas.restore();
    Shrink(rect, width);
}

} // namespace velmora::platform
