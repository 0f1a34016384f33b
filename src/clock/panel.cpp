/*
 * Fills a widget with one colour, frames it with an optional bevel and hands mouse events to
 * assignable handlers; the setters store a value and schedule the repaint that reads it.
 */
#include "clock/panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/bevel.h"
#include "platform/colors.h"

namespace velmora {

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    // The paint covers every pixel, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::SetColor(TColor value) {
    if (value == FColor) {
        return;
    }
    FColor = value;
    update();
}

void TPanel::SetBevelOuter(TPanelBevel value) {
    if (value == FBevelOuter) {
        return;
    }
    FBevelOuter = value;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    canvas.fillRect(rect(), platform::ResolveColor(FColor));
    // Drawn after the fill, which covers the whole widget and would otherwise hide the frame.
    if (FBevelOuter != TPanelBevel::bvNone) {
        platform::WinRect frame{0, 0, width(), height()};
        const bool raised = FBevelOuter == TPanelBevel::bvRaised;
        // The final argument, a width of 1, must agree with what FrameWidth() reports.
        platform::PaintBevelFrame(canvas, frame, raised ? engine::clBtnHighlight : engine::clBtnShadow,
                                  raised ? engine::clBtnShadow : engine::clBtnHighlight, 1);
    }
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) {
        OnMouseDown(this, event);
    }
    // Accepting after the handler overrides any ignore() made there, so the parent does not get
    // the press.
    event->accept();
}

// The constructor leaves mouse tracking off, so by default moves arrive only while a button is
// held.
void TPanel::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) {
        OnMouseMove(this, event);
    }
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) {
        OnMouseUp(this, event);
    }
    event->accept();
}

} // namespace velmora
