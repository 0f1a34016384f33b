/*
 * Paints a bevel as two adjoining one-pixel lines or rings, whose light and dark colours swap with
 * the style. The setters only store a changed value and schedule a repaint; paintEvent works
 * everything out from the current size.
 */
#include "clock/bevel.h"

#include <QMouseEvent>
#include <QPainter>

#include "engine/color.h"
#include "platform/colors.h"

namespace velmora {

TBevel::TBevel(QWidget* parent) : QWidget(parent) {}

void TBevel::SetShape(TShape value) {
    if (value == FShape) {
        return;
    }
    FShape = value;
    update();
}

void TBevel::SetStyle(TStyle value) {
    if (value == FStyle) {
        return;
    }
    FStyle = value;
    update();
}

void TBevel::paintEvent(QPaintEvent*) {
    const bool raised = FStyle == TStyle::bsRaised;
    const QColor first = platform::ResolveColor(raised ? engine::clBtnHighlight : engine::clBtnShadow);
    const QColor second = platform::ResolveColor(raised ? engine::clBtnShadow : engine::clBtnHighlight);
    QPainter canvas(this);
    switch (FShape) {
    case TShape::bsTopLine: // rows 0 and 1
        canvas.fillRect(0, 0, width(), 1, first);
        canvas.fillRect(0, 1, width(), 1, second);
        break;
    case TShape::bsRightLine: // the last two columns
        canvas.fillRect(width() - 2, 0, 1, height(), first);
        canvas.fillRect(width() - 1, 0, 1, height(), second);
        break;
    // With a one-pixel pen drawRect covers one pixel more than the width it is given: at width 10
    // the first ring spans columns 0 to 8 and the second 1 to 9. The second is drawn later and
    // wins where they cross.
    case TShape::bsFrame: // a ring from (0, 0) one short of the far edges, and one from (1, 1) to them
        canvas.setPen(first);
        canvas.drawRect(0, 0, width() - 2, height() - 2);
        canvas.setPen(second);
        canvas.drawRect(1, 1, width() - 2, height() - 2);
        break;
    }
}

// QWidget's own handlers ignore mouse events, which then pass to the parent; accepting them here
// ends them at the bevel.
void TBevel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void TBevel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void TBevel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace velmora
