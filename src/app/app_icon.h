#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

namespace velmora {

// The sizes in which the program's icon is drawn, in pixels.
QList<int> VelmoraIconSizes();

// The program's icon, a clock face, drawn for one size (square, transparent outside the face).
// Small sizes keep their ticks and hands on whole pixels.
QImage RenderVelmoraIcon(int size);

// The program's icon in all sizes of VelmoraIconSizes(): the application's icon, the tray icon
// and the About box's picture.
QIcon VelmoraIcon();

} // namespace velmora
