#include "clock/label3d.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>
#include <limits>

#include "clock/clock_accessible.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/paint_helpers.h"

namespace velmora {

using platform::Saturated;
using platform::ToQRect;
using platform::WinRect;

namespace {

// Longer captions are drawn and measured as their first MaxDrawnChars characters.
constexpr qsizetype MaxDrawnChars = 255;

// Top and bottom colours of a bevel ring.
struct BevelColorPair {
    engine::TColor Top;
    engine::TColor Bottom;
};

BevelColorPair BevelColors(TPanelBevel bevel) {
    if (bevel == TPanelBevel::bvLowered) {
        return {engine::clBtnShadow, engine::clBtnHighlight};
    }
    return {engine::clBtnHighlight, engine::clBtnShadow};
}

WinRect Shrunk(WinRect r, long long by) {
    if (by <= 0) {
        return r;
    }
    return {Saturated(r.Left + by), Saturated(r.Top + by), Saturated(r.Right - by), Saturated(r.Bottom - by)};
}

bool IsEmpty(const WinRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// Qt's text layout knows only line feeds; CR LF and a lone CR end a line as well.
QString NormaliseLineBreaks(QString text) {
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

// The character that a key press types, for the accelerator rule: its text, or for a letter or
// digit held with Alt (whose text some platforms leave out) the key's own character. Chords with
// Ctrl or Meta type none.
QChar TypedChar(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return {};
    }
    const QString text = key.text();
    if (text.size() == 1 && text[0].isPrint()) {
        return text[0];
    }
    const int code = key.key();
    if ((code >= Qt::Key_0 && code <= Qt::Key_9) || (code >= Qt::Key_A && code <= Qt::Key_Z)) {
        return QChar(code);
    }
    return {};
}

} // namespace

QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) {
        ++first;
    }
    while (last > first && text[last - 1] == QLatin1Char(' ')) {
        --last;
    }
    return text.mid(first, last - first);
}

int TextBlockHeight(QStringView caption, int lineHeight, int avail, const std::function<int(QStringView)>& width,
                    int enough) {
    int h = lineHeight;
    QString s = TrimSpaces(caption.toString());
    if (!s.contains(QLatin1Char(' '))) {
        // One word is one line however wide: a time text is placed without being measured.
        return h;
    }
    int w = width(s);
    // Positions below are 1-based: i counts characters from the start of s.
    while (w > avail && !s.isEmpty() && h < enough) {
        h += lineHeight;
        const qsizetype len = s.size();
        qsizetype i = 1;
        while (width(QStringView(s).left(i)) < avail && i < len) {
            ++i;
        }
        qsizetype j = i;
        while (j > 0 && s[j - 1] != QLatin1Char(' ')) {
            --j;
        }
        if (j == 0) {
            // No break before the overflow: the word runs on to the next space.
            while (i < len && s[i - 1] != QLatin1Char(' ')) {
                ++i;
            }
            if (i == len) {
                h -= lineHeight; // an over-wide word with nothing after it adds no line
            }
        } else {
            i = j;
        }
        w -= width(QStringView(s).left(i));
        s.remove(0, i);
    }
    return h;
}

WinRect PlaceTextBlock(const WinRect& inner, int blockHeight, TVerticalAlignment alignment) {
    WinRect rect = inner;
    switch (alignment) {
    case TVerticalAlignment::taTopJustify:
        break;
    case TVerticalAlignment::taCenterJustify:
        rect.Top = Saturated((0LL + rect.Bottom + rect.Top - blockHeight) / 2); // truncates toward zero
        rect.Bottom = Saturated(0LL + rect.Top + blockHeight);
        break;
    case TVerticalAlignment::taBottomJustify:
        rect.Top = Saturated(0LL + rect.Bottom - blockHeight);
        break;
    }
    rect.Top = std::max(rect.Top, inner.Top);
    rect.Bottom = std::max(rect.Bottom, inner.Bottom);
    return rect;
}

TCustomLabel3D::TCustomLabel3D(QWidget* parent) : QWidget(parent) {
    FAbout = {
        QStringLiteral("Component: TLabel3D"),         QStringLiteral("Version: 1.2"),
        QStringLiteral("Author: the Velmora project"), QStringLiteral("Address:"),
        QStringLiteral("   Velmora Project"),          QStringLiteral("   1 Example Street"),
        QStringLiteral("   Example Town 00000"),       QStringLiteral("E-mail: velmora@example.org"),
    };
    setAutoFillBackground(false);
    // Hover moves reach OnMouseMove as well, as for any control.
    setMouseTracking(true);
    resize(65, 17);
    InstallClockAccessibility();
}

TCustomLabel3D::~TCustomLabel3D() = default;

void TCustomLabel3D::SetCaption(const QString& value) {
    if (value == FCaption) {
        return;
    }
    FCaption = value;
    Invalidate();
    AutoFit();
    UpdateAccelShortcut();
}

void TCustomLabel3D::SetAlignment(TAlignment value) {
    if (value == FAlignment) {
        return;
    }
    FAlignment = value;
    Invalidate();
}

void TCustomLabel3D::SetAutoSize(bool value) {
    if (value == FAutoSize) {
        return;
    }
    FAutoSize = value;
    AutoFit();
}

void TCustomLabel3D::SetBevelInner(TPanelBevel value) {
    if (value == FBevelInner) {
        return;
    }
    FBevelInner = value;
    Invalidate();
}

void TCustomLabel3D::SetBevelOuter(TPanelBevel value) {
    if (value == FBevelOuter) {
        return;
    }
    FBevelOuter = value;
    Invalidate();
}

void TCustomLabel3D::SetBevelWidth(int value) {
    value = std::max(value, 1);
    if (value == FBevelWidth) {
        return;
    }
    FBevelWidth = value;
    Invalidate();
}

void TCustomLabel3D::SetBorderStyle(TLabelBorderStyle value) {
    if (value == FBorderStyle) {
        return;
    }
    FBorderStyle = value;
    Invalidate();
}

void TCustomLabel3D::SetBorderWidth(int value) {
    value = std::max(value, 0);
    if (value == FBorderWidth) {
        return;
    }
    FBorderWidth = value;
    Invalidate();
}

void TCustomLabel3D::SetFocusControl(QWidget* value) {
    if (value == FFocusControl) {
        return;
    }
    disconnect(FFocusControlDestroyed);
    FFocusControl = value;
    if (value) {
        FFocusControlDestroyed = connect(value, &QObject::destroyed, this, [this] {
            FFocusControl = nullptr;
            UpdateAccelShortcut();
        });
    }
    UpdateAccelShortcut();
}

void TCustomLabel3D::SetWordWrap(bool value) {
    if (value == FWordWrap) {
        return;
    }
    FWordWrap = value;
    AutoFit();
}

void TCustomLabel3D::SetShowAccelChar(bool value) {
    if (value == FShowAccelChar) {
        return;
    }
    FShowAccelChar = value;
    Invalidate();
    UpdateAccelShortcut();
}

void TCustomLabel3D::SetFont3D(TFont3D value) {
    if (value == FFont3D) {
        return;
    }
    FFont3D = value;
    Invalidate();
}

void TCustomLabel3D::SetVerticalAlignment(TVerticalAlignment value) {
    if (value == FVerticalAlignment) {
        return;
    }
    FVerticalAlignment = value;
    Invalidate();
}

void TCustomLabel3D::SetTransparent(bool value) {
    if (value == FTransparent) {
        return;
    }
    FTransparent = value;
    Invalidate();
}

void TCustomLabel3D::SetColor(TColor value) {
    if (value == FColor) {
        return;
    }
    FColor = value;
    Invalidate();
}

void TCustomLabel3D::SetFontColor(TColor value) {
    if (value == FFontColor) {
        return;
    }
    FFontColor = value;
    Invalidate();
}

QChar TCustomLabel3D::AccelChar() const {
    const qsizetype amp = FCaption.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= FCaption.size()) {
        return {};
    }
    return FCaption[amp + 1];
}

bool TCustomLabel3D::CanTakeAccelChar(QChar c) const {
    const QWidget* target = FFocusControl.data();
    if (!target || !isEnabled() || !FShowAccelChar) {
        return false;
    }
    const QChar accel = AccelChar();
    if (accel.isNull() || accel.toCaseFolded() != c.toCaseFolded()) {
        return false;
    }
    return target->isVisible() && target->isEnabled() && target->focusPolicy() != Qt::NoFocus;
}

bool TCustomLabel3D::HandleAccelChar(QChar c) {
    if (!CanTakeAccelChar(c)) {
        return false;
    }
    FFocusControl->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void TCustomLabel3D::UpdateAccelShortcut() {
    const QChar wanted = FFocusControl && FShowAccelChar ? AccelChar() : QChar();
    if (wanted == FAccelShortcutChar) {
        return;
    }
    delete FAccelShortcut;
    FAccelShortcut = nullptr;
    FAccelShortcutChar = wanted;
    if (wanted.isNull()) {
        QCoreApplication::instance()->removeEventFilter(this);
        return;
    }
    // Alt and the character go through the shortcut map, ahead of the focused control, as other
    // mnemonics do. Qt's key codes for printable characters are their upper-case code points.
    const auto key = static_cast<Qt::Key>(wanted.toUpper().unicode());
    FAccelShortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
    FAccelShortcut->setContext(Qt::WindowShortcut);
    const auto fire = [this] { platform::Guarded([this] { HandleAccelChar(FAccelShortcutChar); }); };
    connect(FAccelShortcut, &QShortcut::activated, this, fire);
    connect(FAccelShortcut, &QShortcut::activatedAmbiguously, this, fire);
    // The filter keeps the shortcut in the map only while the label can act on it, and takes the
    // plain character when the focused control leaves it (installed once however often asked).
    QCoreApplication::instance()->installEventFilter(this);
}

bool TCustomLabel3D::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (FAccelShortcut && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window()) {
        // The map is asked after the override has been offered to the focused control and its
        // parents: a label that cannot act leaves the key to the other shortcuts and controls.
        if (type == QEvent::ShortcutOverride) {
            FAccelShortcut->setEnabled(CanTakeAccelChar(FAccelShortcutChar));
        }
        // A character that reaches the window unhandled.
        if (type == QEvent::KeyPress && watched == window()) {
            const QChar typed = TypedChar(*static_cast<QKeyEvent*>(event));
            bool handled = false;
            if (!typed.isNull()) {
                platform::Guarded([&] { handled = HandleAccelChar(typed); });
            }
            if (handled) {
                event->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

WinRect TCustomLabel3D::InnerRect() const {
    long long frame = std::max(FBorderWidth, 0);
    if (FBorderStyle == TLabelBorderStyle::bsSingle) {
        frame += 1;
    }
    if (FBevelOuter != TPanelBevel::bvNone) {
        frame += FBevelWidth;
    }
    if (FBevelInner != TPanelBevel::bvNone) {
        frame += FBevelWidth;
    }
    return Shrunk(WinRect{0, 0, width(), height()}, frame);
}

WinRect TCustomLabel3D::TextRect() const {
    const WinRect inner = InnerRect();
    if (FCaption.isEmpty() || FVerticalAlignment == TVerticalAlignment::taTopJustify) {
        return inner;
    }
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = LineHeight();
    const int avail = Saturated(0LL + inner.Right - inner.Left + 1);
    // A block that reaches the label's bottom from inner's top is placed there whatever its
    // height, so the lines past it need no counting, and the text past the lines that can show
    // needs no measuring: each line holds at most a character per pixel of the visible width.
    const int enough = std::max(0, height() - inner.Top);
    const QSize screen = platform::LargestScreenSize();
    const long long lines = std::min(enough, screen.height()) / std::max(lineHeight, 1) + 2;
    const long long perLine = std::clamp(avail, 0, screen.width()) + 1LL;
    const QStringView measured =
        QStringView(FCaption).left(static_cast<qsizetype>(std::min<long long>(FCaption.size(), lines * perLine)));
    const int blockHeight = TextBlockHeight(
        measured, lineHeight, avail,
        [&metrics](QStringView piece) { return metrics.horizontalAdvance(piece.toString()); }, enough);
    return PlaceTextBlock(inner, blockHeight, FVerticalAlignment);
}

int TCustomLabel3D::QtTextFlags(unsigned flags) const {
    if (!FShowAccelChar) {
        flags |= dtNoPrefix;
    }
    int qtFlags = Qt::AlignTop;
    if (flags & dtCenter) {
        qtFlags |= Qt::AlignHCenter;
    } else if (flags & dtRight) {
        qtFlags |= Qt::AlignRight;
    } else {
        qtFlags |= Qt::AlignLeft;
    }
    if (flags & dtWordBreak) {
        qtFlags |= Qt::TextWordWrap;
    }
    if (flags & dtExpandTabs) {
        qtFlags |= Qt::TextExpandTabs;
    }
    if (!(flags & dtNoPrefix)) {
        qtFlags |= Qt::TextShowMnemonic;
    }
    return qtFlags;
}

int TCustomLabel3D::LineHeight() const {
    if (FLineHeight < 0) {
        // As the text is laid out when drawn: fractional metrics round up.
        FLineHeight = fontMetrics().boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("C")).height();
    }
    return FLineHeight;
}

QString TCustomLabel3D::ShownText() const {
    return NormaliseLineBreaks(FCaption.left(MaxDrawnChars));
}

void TCustomLabel3D::MeasureLabelText(WinRect& rect, unsigned flags) const {
    QString text = ShownText();
    if (text.isEmpty() || (FShowAccelChar && text == QLatin1String("&"))) {
        text = QStringLiteral(" "); // an empty label still measures one line
    }
    int qtFlags = QtTextFlags(flags);
    // Unbroken lines keep their trailing spaces, so a lone space measures a space wide.
    if (!(flags & dtWordBreak)) {
        qtFlags |= Qt::TextIncludeTrailingSpaces;
    }
    const QRect extent = fontMetrics().boundingRect(ToQRect(rect), qtFlags, text);
    if (!(flags & dtWordBreak)) {
        rect.Right = rect.Left + extent.width();
    }
    rect.Bottom = rect.Top + extent.height();
}

void TCustomLabel3D::DrawLabelText(QPainter& canvas, const WinRect& rect, unsigned flags) const {
    if (IsEmpty(rect)) {
        return; // everything would be clipped away
    }
    const QString text = ShownText();
    const int qtFlags = QtTextFlags(flags);
    canvas.setFont(font());
    canvas.setBrush(Qt::NoBrush);
    const auto drawCopy = [&](int dx, int dy, engine::TColor color) {
        canvas.setPen(platform::ResolveColor(color));
        canvas.drawText(ToQRect(rect).translated(dx, dy), qtFlags, text);
    };
    const bool enabled = isEnabled();
    const engine::TColor heavyShadow = enabled ? engine::clBtnShadow : engine::clBtnText;
    if (FFont3D != TFont3D::f3dsNone) {
        if (FFont3D != TFont3D::f3dsLightRaised) {
            drawCopy(1, 1, FFont3D == TFont3D::f3dsHeavyRaised ? heavyShadow : engine::clBtnHighlight);
        }
        if (FFont3D != TFont3D::f3dsLightInset) {
            drawCopy(-1, -1, FFont3D == TFont3D::f3dsHeavyInset ? heavyShadow : engine::clBtnHighlight);
        }
    }
    drawCopy(0, 0, enabled ? FFontColor : engine::clGrayText);
}

void TCustomLabel3D::AutoFit() {
    if (!FAutoSize) {
        return;
    }
    WinRect rect{0, 0, width(), height()};
    MeasureLabelText(rect, dtExpandTabs | (FWordWrap ? dtWordBreak : 0u));
    int newLeft = x();
    if (FAlignment == TAlignment::taRightJustify) {
        newLeft = x() + width() - rect.Right; // the right edge stays
    }
    setGeometry(newLeft, y(), rect.Right, rect.Bottom);
    // A layout that places this label decides its final geometry, as docking would.
    if (parentWidget() && parentWidget()->layout()) {
        updateGeometry();
    }
}

void TCustomLabel3D::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    WinRect rect{0, 0, width(), height()};
    if (FBorderStyle == TLabelBorderStyle::bsSingle) {
        platform::PaintBevelFrame(canvas, rect, engine::clWindowText, engine::clWindowText, 1);
    }
    if (FBevelOuter != TPanelBevel::bvNone) {
        const BevelColorPair colors = BevelColors(FBevelOuter);
        platform::PaintBevelFrame(canvas, rect, colors.Top, colors.Bottom, FBevelWidth);
    }
    // The border ring is button face whatever Color says.
    platform::PaintBevelFrame(canvas, rect, engine::clBtnFace, engine::clBtnFace, FBorderWidth);
    if (FBevelInner != TPanelBevel::bvNone) {
        const BevelColorPair colors = BevelColors(FBevelInner);
        platform::PaintBevelFrame(canvas, rect, colors.Top, colors.Bottom, FBevelWidth);
    }
    Q_ASSERT(rect == InnerRect());
    if (!FTransparent && !IsEmpty(rect)) {
        canvas.fillRect(ToQRect(rect), platform::ResolveColor(FColor));
    }

    WinRect textRect = TextRect();
    unsigned horizontal = dtCenter;
    if (FAlignment == TAlignment::taLeftJustify) {
        horizontal = dtLeft;
    } else if (FAlignment == TAlignment::taRightJustify) {
        horizontal = dtRight;
    }
    // Drawing always breaks between words, whatever WordWrap says.
    DrawLabelText(canvas, textRect, dtExpandTabs | dtWordBreak | horizontal);
}

void TCustomLabel3D::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FLineHeight = -1;
        Invalidate();
        AutoFit();
        Invalidate();
    }
}

void TCustomLabel3D::DispatchMouse(const TMouseEvent& handler, QMouseEvent* event) {
    if (!handler) {
        event->ignore(); // the parent handles it
        return;
    }
    event->accept();
    platform::Guarded([&] { handler(this, event); });
}

void TCustomLabel3D::mousePressEvent(QMouseEvent* event) {
    DispatchMouse(OnMouseDown, event);
}

void TCustomLabel3D::mouseMoveEvent(QMouseEvent* event) {
    DispatchMouse(OnMouseMove, event);
}

void TCustomLabel3D::mouseReleaseEvent(QMouseEvent* event) {
    DispatchMouse(OnMouseUp, event);
}

} // namespace velmora
