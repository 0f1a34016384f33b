#pragma once

#include <QColor>

#include "engine/color.h"

namespace velmora::platform {

using engine::TColor;

// Resolves a stored colour value for drawing: RGB values as they are, desktop-scheme colours
// through the application palette (see the table in colors.cpp).
QColor ResolveColor(TColor color);

// The TColor of an RGB QColor (alpha dropped).
TColor FromQColor(const QColor& color);

} // namespace velmora::platform
