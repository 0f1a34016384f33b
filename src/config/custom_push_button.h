#pragma once

#include <QAbstractButton>
#include <QPoint>
#include <functional>

#include "platform/bevel.h"
#include "platform/component_events.h"

class QPainter;

namespace velmora {

// The face of a classic push button over rect: button-face fill and two bevel rings, raised when
// up and sunken when down.
void PaintButtonFace(QPainter& canvas, platform::WinRect rect, bool down);

// The desktop's dotted focus rectangle: every other pixel along the inside edge of rect inverted
// (XOR), so drawing it twice removes it.
void PaintFocusRect(QPainter& canvas, const platform::WinRect& rect);

// Push-button behaviour shared by the colour button and the More button, on QAbstractButton: a
// left press (or Space) shows the face pressed while the pointer stays on the button, a left
// release there (or the release of Space) clicks, Enter clicks at once. Shift or Ctrl held does not
// change what Space and Enter do. Subclasses paint and say what a click does.
class TCustomPushButton : public QAbstractButton {
    Q_OBJECT
public:
    ~TCustomPushButton() override;

    // Raised by a click after the subclass's own click action.
    TNotifyEvent OnClick;
    void RaiseOnClick();

    // Whether the face is drawn pressed.
    bool IsDown() const { return isDown(); }
    // A press (mouse or Space) started on the button and has not been released yet.
    bool IsTracking() const { return FTracking; }

protected:
    explicit TCustomPushButton(QWidget* parent);

    // What a click does; the subclass raises OnClick (RaiseOnClick) where its rule says.
    virtual void Click() = 0;
    // Click() at an event handler's boundary: a failure goes to the standard error box.
    void ClickGuarded();

    // The pointer still counts as on the button in the row just below it, as the classic
    // control has it; a release there shows the face up again but does not click.
    bool hitButton(const QPoint& pos) const override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool FTracking = false;
};

} // namespace velmora
