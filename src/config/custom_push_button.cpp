#include "config/custom_push_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/paint_helpers.h"

namespace velmora {

using engine::clBtnFace;
using engine::clBtnHighlight;
using engine::clBtnShadow;
using engine::clWindowFrame;
using platform::WinRect;

void PaintButtonFace(QPainter& canvas, WinRect rect, bool down) {
    canvas.fillRect(platform::ToQRect(rect), platform::ResolveColor(clBtnFace));
    if (down) {
        platform::PaintBevelFrame(canvas, rect, clBtnShadow, clBtnHighlight, 1);
        platform::PaintBevelFrame(canvas, rect, clWindowFrame, clBtnFace, 1);
    } else {
        platform::PaintBevelFrame(canvas, rect, clBtnHighlight, clWindowFrame, 1);
        platform::PaintBevelFrame(canvas, rect, clBtnFace, clBtnShadow, 1);
    }
}

void PaintFocusRect(QPainter& canvas, const WinRect& rect) {
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // The dot pattern is anchored to the canvas, not to the rectangle, as the desktop draws it.
    const auto dot = [&canvas](int x, int y) {
        if ((x + y) % 2 == 0) {
            canvas.fillRect(QRect(x, y, 1, 1), Qt::white);
        }
    };
    const int right = rect.Right - 1;
    const int bottom = rect.Bottom - 1;
    for (int x = rect.Left; x <= right; ++x) {
        dot(x, rect.Top);
        if (bottom != rect.Top) {
            dot(x, bottom);
        }
    }
    for (int y = rect.Top + 1; y < bottom; ++y) {
        dot(rect.Left, y);
        if (right != rect.Left) {
            dot(right, y);
        }
    }
    canvas.restore();
}

TCustomPushButton::TCustomPushButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QAbstractButton::clicked, this, &TCustomPushButton::ClickGuarded);
}

TCustomPushButton::~TCustomPushButton() = default;

void TCustomPushButton::RaiseOnClick() {
    if (OnClick) {
        OnClick(this);
    }
}

void TCustomPushButton::ClickGuarded() {
    platform::Guarded([this] { Click(); });
}

bool TCustomPushButton::hitButton(const QPoint& pos) const {
    return pos.x() >= 0 && pos.x() < width() && pos.y() >= 0 && pos.y() <= height();
}

void TCustomPushButton::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isDown()) {
        FTracking = true;
    }
    event->accept(); // other buttons stop here too, as on the classic control
}

void TCustomPushButton::mouseMoveEvent(QMouseEvent* event) {
    // Any release ends the tracking, also one of another mouse button.
    if (FTracking) {
        QAbstractButton::mouseMoveEvent(event);
    } else {
        QWidget::mouseMoveEvent(event);
    }
}

void TCustomPushButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !rect().contains(event->position().toPoint())) {
        setDown(false); // the row below shows the face pressed but does not click
    }
    QAbstractButton::mouseReleaseEvent(event);
    FTracking = false;
    setDown(false);
    event->accept();
}

void TCustomPushButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
        QAbstractButton::keyPressEvent(event); // down, unless the key repeats
        FTracking = isDown();
        event->accept();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here, so that a dialog around the button does not also press its default button.
        click();
        event->accept();
        break;
    default:
        // Arrows and the rest are the window's, not a move to the next button.
        QWidget::keyPressEvent(event);
        break;
    }
}

void TCustomPushButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // A held key repeats as release/press pairs; only the real release clicks.
    if (!event->isAutoRepeat()) {
        FTracking = false;
    }
    QAbstractButton::keyReleaseEvent(event);
    event->accept();
}

void TCustomPushButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    if (!isDown()) {
        FTracking = false;
    }
    update();
}

void TCustomPushButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

} // namespace velmora
