/*
 * Paints a button with a colour swatch and a drop arrow, and opens a colour palette below or above
 * it when clicked. Click creates the pop-up, places it in global coordinates and returns without
 * waiting for a choice. The pop-up later calls SetColor with the picked colour and PopUpClosed
 * when it closes.
 */
#include "config/win95_color_button.h"

#include <QPainter>
#include <QScreen>

#include "config/popup_color_box.h"
#include "platform/colors.h"
#include "platform/paint_helpers.h"

namespace velmora {

using platform::FillSpan;
using platform::ResolveColor;
using platform::WinRect;

namespace {

// Face geometry, relative to the button's width W and height H.
constexpr QSize DefaultSize(46, 24);
constexpr int FocusInset = 2;  // focus rectangle (2, 2, W - 3, H - 3)
constexpr int ArrowWidth = 12; // arrow box (W - 12, H div 2 - 3, W, H div 2 + 3)
constexpr int ArrowHalfHeight = 3;
constexpr int SwatchLeft = 5; // swatch outline (5, 5, W - 15, H - 7), ends included
constexpr int SwatchTop = 5;
constexpr int SwatchRightGap = 15;
constexpr int SwatchBottomGap = 7;
constexpr int SeparatorShadowGap = 3; // etched line at R.Right + 3 and R.Right + 4
constexpr int SeparatorLightGap = 4;

// A black triangle pointing down, widest row on top.
void PaintDropArrow(QPainter& canvas, const WinRect& rect) {
    // For the default 46 x 24 button the box is (34, 9, 46, 15), so n is 3, cx 40 and base 14. The
    // rows are 37 to 41 at y 11, 38 to 40 at y 12 and the single pixel 39 at y 13.
    const int n = rect.Height() / 2;
    const int cx = rect.Left + (rect.Width() + 1) / 2;
    const int base = rect.Bottom - (rect.Height() - 1) / 4;
    for (int k = n; k >= 1; --k) {
        FillSpan(canvas, cx - k, base - k, cx + k - 2, base - k, Qt::black);
    }
}

} // namespace

TWin95ColorButton::TWin95ColorButton(QWidget* parent) : TCustomPushButton(parent) {
    resize(DefaultSize);
}

TWin95ColorButton::~TWin95ColorButton() = default;

QSize TWin95ColorButton::sizeHint() const {
    return DefaultSize;
}

void TWin95ColorButton::SetColor(TColor value) {
    // Setting the same colour again notifies nobody, so a handler that writes the current colour
    // back does not recurse.
    if (value == FColor) {
        return;
    }
    // Stored before the notification, so the handler reads the new colour from the button.
    FColor = value;
    NotifyColorChange();
    update();
}

void TWin95ColorButton::NotifyColorChange() {
    if (OnColorChange) {
        OnColorChange(this);
    }
}

TPopUpColorBox* TWin95ColorButton::PopUp() const {
    return FPopUp.data();
}

void TWin95ColorButton::PopUpClosed(TPopUpColorBox* popUp) {
    // If an older pop-up closes after a newer one has opened, the pointer to the newer one stays.
    if (FPopUp == popUp) {
        FPopUp = nullptr;
    }
}

void TWin95ColorButton::Click() {
    if (!isEnabled()) {
        return;
    }
    auto* popUp = new TPopUpColorBox(this);
    // Stored before the pop-up is shown, so an OnClick handler can already reach it through
    // PopUp().
    FPopUp = popUp;
    const QScreen* where = screen();
    const QRect screenRect = where != nullptr ? where->geometry() : QRect(QPoint(0, 0), QSize(1024, 768));
    const QRect buttonRect(mapToGlobal(QPoint(0, 0)), size());
    popUp->setGeometry(QRect(PalettePosition(buttonRect, screenRect), TPopUpColorBox::PopUpSize));
    popUp->ShowPopUp();
    RaiseOnClick();
}

void TWin95ColorButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter canvas(this);
    const int w = width();
    const int h = height();
    const bool pressed = IsDown();
    const int d = pressed ? 1 : 0; // everything but the face shifts right and down when pressed

    PaintButtonFace(canvas, WinRect{0, 0, w, h}, pressed);

    if (hasFocus()) {
        PaintFocusRect(canvas, WinRect{FocusInset + d, FocusInset + d, w - 3 + d, h - 3 + d});
    }

    PaintDropArrow(canvas,
                   WinRect{w - ArrowWidth + d, h / 2 - ArrowHalfHeight + d, w + d, h / 2 + ArrowHalfHeight + d});

    // At 46 x 24 the outline runs from (5, 5) to (31, 17), which puts the etched line at columns
    // 34 and 35.
    const WinRect r{SwatchLeft + d, SwatchTop + d, w - SwatchRightGap + d, h - SwatchBottomGap + d};
    const QColor face = ResolveColor(engine::clBtnFace);
    // Outline in black around a face-coloured inside.
    FillSpan(canvas, r.Left, r.Top, r.Right, r.Bottom, Qt::black);
    FillSpan(canvas, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, face);

    FillSpan(canvas, r.Right + SeparatorShadowGap, r.Top, r.Right + SeparatorShadowGap, r.Bottom,
             ResolveColor(engine::clBtnShadow));
    FillSpan(canvas, r.Right + SeparatorLightGap, r.Top, r.Right + SeparatorLightGap, r.Bottom,
             ResolveColor(engine::clBtnHighlight));

    // A disabled button shows the face colour here, leaving an empty outline in place of its
    // colour.
    FillSpan(canvas, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, isEnabled() ? ResolveColor(FColor) : face);
}

} // namespace velmora
