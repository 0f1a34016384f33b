#pragma once

#include <QPainter>

#include "engine/color.h"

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

// Draws width nested one-pixel rings just inside rect (left and top edges in topColor, right and
// bottom edges in bottomColor; the top-right and bottom-left corner pixels take bottomColor) and
// shrinks rect by width on every side. A width of 0 or less draws nothing.
void PaintBevelFrame(QPainter& canvas, WinRect& rect, engine::TColor topColor, engine::TColor bottomColor,
                     int width);

} // namespace velmora::platform
