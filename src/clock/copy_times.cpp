/*
 * Turns a set of clocks into text, one line per clock. CopyTimesText gathers one frame per clock,
 * ReadingOrder sorts indices into those frames, and the same indices then pick the clocks, so both
 * lists must stay parallel.
 */
#include "clock/copy_times.h"

#include <algorithm>
#include <numeric>

#include "clock/clock_form.h"
#include "engine/plan_time.h"

namespace velmora {

std::vector<int> ReadingOrder(const QList<QRect>& frames) {
    std::vector<int> order(static_cast<std::size_t>(frames.size()));
    std::iota(order.begin(), order.end(), 0);
    auto at = [&frames](int i) { return frames[i]; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return at(a).top() < at(b).top(); });
    std::size_t rowStart = 0;
    while (rowStart < order.size()) {
        const QRect first = at(order[rowStart]);
        // The row's topmost window alone sets the limit, so a staircase of windows cannot chain
        // into one row. With top 10 and height 40, a top of 29 joins and 30 starts the next row.
        const int rowMiddle = first.top() + first.height() / 2;
        // Starting one past rowStart makes every pass advance, even for a frame of zero height.
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < order.size() && at(order[rowEnd]).top() < rowMiddle) {
            ++rowEnd;
        }
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         order.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                         [&](int a, int b) { return at(a).left() < at(b).left(); });
        rowStart = rowEnd;
    }
    return order;
}

QString CopyTimesText(const QList<TClockForm*>& clocks, std::int64_t utcSeconds) {
    QList<QRect> frames;
    for (const TClockForm* clock : clocks) {
        frames.append(clock->frameGeometry());
    }
    QString text;
    for (const int i : ReadingOrder(frames)) {
        text += QString::fromStdString(engine::CopyLine(clocks[i]->Settings(), clocks[i]->Zone(), utcSeconds)) +
                QLatin1Char('\n');
    }
    return text;
}

} // namespace velmora
