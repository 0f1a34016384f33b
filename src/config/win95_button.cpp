/*
 * Draws a captioned push button and turns its accelerator character into a click. Mouse, keyboard
 * and pressed state come from the base class; Click chooses between the owner's handler and
 * OnClick, and paintEvent shifts the content by one pixel while the button is down.
 */
#include "config/win95_button.h"

#include <QPainter>

namespace velmora {

using platform::WinRect;

namespace {

constexpr QSize DefaultSize(40, 20);
constexpr int FocusInset = 2;        // focus rectangle (2, 2, W - 3, H - 3)
constexpr int CaptionTopDivisor = 5; // the caption box starts at row B div 5
constexpr qsizetype MaxCaptionLength = 255;

} // namespace

TWin95Button::TWin95Button(QWidget* parent) : TCustomPushButton(parent) {
    resize(DefaultSize);
}

TWin95Button::~TWin95Button() = default;

QSize TWin95Button::sizeHint() const {
    return DefaultSize;
}

void TWin95Button::SetCaption(const QString& value) {
    if (value != FCaption) {
        FCaption = value;
        update();
    }
}

QChar TWin95Button::Accelerator() const {
    const qsizetype amp = FCaption.indexOf(QLatin1Char('&'));
    // A caption without "&", or with its first one at the very end, has no accelerator; "S&ave"
    // gives "a".
    if (amp < 0 || amp + 1 >= FCaption.size()) {
        return {};
    }
    return FCaption.at(amp + 1);
}

bool TWin95Button::DialogChar(QChar ch) {
    const QChar accel = Accelerator();
    if (accel.isNull() || ch.isNull() || ch.toUpper() != accel.toUpper()) {
        return false;
    }
    // A disabled button still reports its accelerator as handled, so the character goes to no
    // other button.
    if (isEnabled()) {
        ClickGuarded();
    }
    return true;
}

void TWin95Button::Click() {
    if (FClickHandler) {
        FClickHandler(this);
    } else {
        RaiseOnClick();
    }
}

void TWin95Button::paintEvent(QPaintEvent* /*event*/) {
    QPainter canvas(this);
    const int w = width();
    const int h = height();
    const bool pressed = IsDown();
    const int d = pressed ? 1 : 0;

    PaintButtonFace(canvas, WinRect{0, 0, w, h}, pressed);

    int textBottom = h; // B: the caption box's reference row
    if (hasFocus()) {
        const WinRect focus{FocusInset + d, FocusInset + d, w - 3 + d, h - 3 + d};
        PaintFocusRect(canvas, focus);
        textBottom = focus.Bottom;
    }

    // The focus rectangle raises the caption slightly: at height 22 the row is 22 / 5 = 4 without
    // focus and 19 / 5 = 3 with it. Pressed and focused it is 20 / 5 + 1 = 5.
    const int top = textBottom / CaptionTopDivisor + d;
    canvas.setFont(font());
    canvas.setPen(palette().color(QPalette::WindowText));
    canvas.setBackgroundMode(Qt::TransparentMode);
    canvas.drawText(QRect(0, top, w, h - top),
                    Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                    FCaption.left(MaxCaptionLength));
}

} // namespace velmora
