#pragma once

#include <QWidget>

namespace velmora {

// A bevelled line along one edge of its bounds, or an etched frame around them: two one-pixel
// lines (or rings), the first in the light colour and the second in the dark one for a raised
// bevel (the other way round for a lowered one). Like a control of its own it takes the mouse
// presses it receives.
class TBevel : public QWidget {
    Q_OBJECT
public:
    enum class TShape { bsTopLine, bsRightLine, bsFrame };
    enum class TStyle { bsLowered, bsRaised };

    explicit TBevel(QWidget* parent = nullptr);

    TShape Shape() const { return FShape; }
    void SetShape(TShape value);
    TStyle Style() const { return FStyle; }
    void SetStyle(TStyle value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TShape FShape = TShape::bsTopLine;
    TStyle FStyle = TStyle::bsLowered;
};

} // namespace velmora
