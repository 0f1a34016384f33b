#pragma once

#include <QPainter>

#include "engine/color.h"
#include "platform/paint_helpers.h"

namespace velmora::platform {

// Draws width nested one-pixel rings just inside rect (left and top edges in topColor, right and
// bottom edges in bottomColor; the top-right and bottom-left corner pixels take bottomColor) and
// shrinks rect by width on every side. A width of 0 or less draws nothing.
void PaintBevelFrame(QPainter& canvas, WinRect& rect, engine::TColor topColor, engine::TColor bottomColor, int width);

} // namespace velmora::platform
