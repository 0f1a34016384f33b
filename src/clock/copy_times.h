#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

namespace velmora {

class TClockForm;

// The positions of windows in reading order, as indices: rows from top to bottom, each row from
// left to right. A window whose top lies above the middle of a row's first window belongs to
// that row, so clocks set side by side by hand count as one row.
std::vector<int> ReadingOrder(const QList<QRect>& frames);

// "Copy times": one line per clock, in reading order on the screen, for the instant (seconds after
// 1970-01-01 00:00 UTC): "Tue 15 Dec 16:00  Bombay (GMT +05:30)". Each line ends with a newline.
QString CopyTimesText(const QList<TClockForm*>& clocks, std::int64_t utcSeconds);

} // namespace velmora
