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

TCustomPushButton::TCustomPushButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCustomPushButton::~TCustomPushButton() = default;

void TCustomPushButton::RaiseOnClick() {
    if (OnClick) {
        OnClick(this);
    }
}

void TCustomPushButton::SetDown(bool down) {
    if (FDown != down) {
        FDown = down;
        repaint();
    }
}

void TCustomPushButton::PressAt(QPoint /*point*/) {
    if (!isEnabled()) {
        return;
    }
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    SetDown(true);
    FTracking = true;
}

void TCustomPushButton::ReleaseAt(QPoint /*point*/) {
    if (FTracking) {
        FTracking = false;
        SetDown(false);
    }
}

void TCustomPushButton::ClickGuarded() {
    platform::Guarded([this] { Click(); });
}

void TCustomPushButton::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    event->accept();
    if (event->button() == Qt::LeftButton && isEnabled()) {
        FClickArmed = true;
        PressAt(event->position().toPoint());
    }
}

// A quick second press is still a press: the button answers every click the same way.
void TCustomPushButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TCustomPushButton::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (FTracking) {
        const QPoint p = event->position().toPoint();
        // The bottom row just below the button still counts as inside, as the classic control has it.
        SetDown(p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height());
    }
}

void TCustomPushButton::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    event->accept();
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const bool clicks = FClickArmed && rect().contains(p);
        FClickArmed = false;
        if (clicks) {
            ClickGuarded();
        }
    }
    ReleaseAt(p);
}

namespace {
// Keys of the keypad carry a modifier of their own; Enter there is still a plain Enter.
bool Unmodified(const QKeyEvent* event) { return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }
} // namespace

void TCustomPushButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool handled = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (isEnabled() && Unmodified(event)) {
        if (key == Qt::Key_Space && !FDown) {
            PressAt(QPoint(1, 1));
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ClickGuarded();
        }
    }
    // Space and Enter stay here: a dialog around the button must not also take Enter for its
    // default button.
    if (handled && Unmodified(event)) {
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TCustomPushButton::keyReleaseEvent(QKeyEvent* event) {
    // Held keys repeat as release/press pairs here; only the real release counts.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && Unmodified(event)) {
        if (isEnabled()) {
            ReleaseAt(QPoint(1, 1));
            ClickGuarded();
        }
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TCustomPushButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TCustomPushButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TCustomPushButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        update();
        break;
    default:
        break;
    }
}

void TCustomPushButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

} // namespace velmora
