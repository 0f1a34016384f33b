#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>

#include "platform/bevel.h"

class QPainter;

namespace velmora {

// The face of a classic push button over rect: button-face fill and two bevel rings, raised when
// up and sunken when down.
void PaintButtonFace(QPainter& canvas, platform::WinRect rect, bool down);

// The desktop's dotted focus rectangle: every other pixel along the inside edge of rect inverted
// (XOR), so drawing it twice removes it.
void PaintFocusRect(QPainter& canvas, const platform::WinRect& rect);

// Push-button behaviour shared by the colour button and the More button: a left press (or Space)
// shows the face pressed while the pointer stays inside, a left release inside clicks, Enter
// clicks at once. Subclasses paint and say what a click does.
class TCustomPushButton : public QWidget {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    ~TCustomPushButton() override;

    // Raised by a click after the subclass's own click action.
    NotifyEvent OnClick;
    void RaiseOnClick();

    // Whether the face is drawn pressed.
    bool IsDown() const { return FDown; }
    // A press (mouse or Space) started on the button and has not been released yet.
    bool IsTracking() const { return FTracking; }

protected:
    explicit TCustomPushButton(QWidget* parent);

    // What a click does; the subclass raises OnClick (RaiseOnClick) where its rule says.
    virtual void Click() = 0;
    // Click() at an event handler's boundary: a failure goes to the standard error box.
    void ClickGuarded();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PressAt(QPoint point);
    void ReleaseAt(QPoint point);
    void SetDown(bool down);

    bool FTracking = false;
    bool FDown = false;
    // A left press landed on the button; a left release inside then clicks it.
    bool FClickArmed = false;
};

} // namespace velmora
