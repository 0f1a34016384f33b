#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>

namespace velmora::platform {

// "MS Sans Serif" at pixel height 11, or the desktop's sans-serif when that family is absent.
QFont FormFont();

// Height of a window caption in pixels for this desktop; 18 where there is none to ask.
int CaptionHeight();

// Size of the primary screen in pixels.
QSize ScreenSize();

// The widest and the tallest of all screens, each taken separately: no text can show more than
// this. The primary screen's size where there is no screen list to ask.
QSize LargestScreenSize();

// Top-left corner that centres a window of the given size on the screen: (screen - size) div 2,
// the division truncating toward zero (also for a window larger than the screen).
QPoint CentredOnScreen(QSize size);

} // namespace velmora::platform
