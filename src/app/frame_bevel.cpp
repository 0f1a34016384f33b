#include "app/frame_bevel.h"

#include <QPainter>

#include "engine/color.h"
#include "platform/colors.h"

namespace velmora {

TFrameBevel::TFrameBevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TFrameBevel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // Highlight ring from (1, 1) to the last pixel, shadow ring from (0, 0) to one short of it.
    painter.setPen(platform::ResolveColor(engine::clBtnHighlight));
    painter.drawRect(1, 1, w - 2, h - 2);
    painter.setPen(platform::ResolveColor(engine::clBtnShadow));
    painter.drawRect(0, 0, w - 2, h - 2);
}

} // namespace velmora
