#pragma once

#include <QWidget>
#include <functional>

#include "clock/control_styles.h"
#include "engine/color.h"
#include "platform/component_events.h"

class QMouseEvent;

namespace velmora {

// A plain panel: a colour fill framed by an optional outer bevel. Like a windowed control it keeps
// the mouse presses it receives (they do not reach its parent) unless a handler is assigned.
class TPanel : public QWidget {
    Q_OBJECT
public:
    using TColor = engine::TColor;

    explicit TPanel(QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel value);

    // Width of the frame that the outer bevel takes on every side.
    int FrameWidth() const { return FBevelOuter == TPanelBevel::bvNone ? 0 : 1; }

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor FColor = engine::clBtnFace;
    TPanelBevel FBevelOuter = TPanelBevel::bvRaised;
};

} // namespace velmora
