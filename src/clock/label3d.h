#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>
#include <functional>
#include <limits>

#include "clock/control_styles.h"
#include "engine/color.h"
#include "platform/bevel.h"
#include "platform/component_events.h"

class QMouseEvent;
class QPainter;
class QShortcut;

namespace velmora {

// The caption without leading and trailing space characters (code 32 only; tabs and line breaks
// stay).
QString TrimSpaces(const QString& text);

// Height of the text block that vertical placement assumes for caption in a rectangle avail pixels
// wide: one lineHeight, plus one for every break the greedy word split below needs. width gives the
// pixel width of a piece of text. A single word too wide for the rectangle counts as one line; a
// too-wide word followed by further words takes a line of its own, so a caption without a space is
// not measured at all. Counting stops once the height reaches enough: a taller block is placed no
// differently.
int TextBlockHeight(QStringView caption, int lineHeight, int avail, const std::function<int(QStringView)>& width,
                    int enough = std::numeric_limits<int>::max());

// The rectangle the caption is drawn into: inner moved so that a block of blockHeight pixels sits
// at the requested vertical position, never starting above inner's top. Text is drawn top-down from
// the result's Top; its Bottom is never above inner's.
platform::WinRect PlaceTextBlock(const platform::WinRect& inner, int blockHeight, TVerticalAlignment alignment);

// A windowless-looking text label: paints on its own area only (the parent shows through when
// Transparent), with optional bevels, border, 3D text styles, alignment, word breaking, automatic
// sizing and an accelerator character that focuses FocusControl.
class TCustomLabel3D : public QWidget {
    Q_OBJECT
public:
    using TColor = engine::TColor;

    explicit TCustomLabel3D(QWidget* parent = nullptr);
    ~TCustomLabel3D() override;

    // Credit lines; read-only.
    const QStringList& About() const { return FAbout; }

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel value);

    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel value);

    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value); // values below 1 are taken as 1

    TLabelBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TLabelBorderStyle value);

    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value); // values below 0 are taken as 0

    QWidget* FocusControl() const { return FFocusControl.data(); }
    void SetFocusControl(QWidget* value);

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);

    TFont3D Font3D() const { return FFont3D; }
    void SetFont3D(TFont3D value);

    TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment value);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

    // Background of the inner rectangle when not Transparent.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    // Colour of the text itself (while enabled).
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);

    // The accelerator rule for a typed character c: focuses FocusControl and returns true when the
    // caption marks c as its accelerator and everything involved can take part; false otherwise.
    bool HandleAccelChar(QChar c);

    // The rectangle the caption is drawn into at the current size and state: the client rectangle
    // less bevels and border, vertically placed.
    platform::WinRect TextRect() const;

    // Unassigned events are ignored, so the parent receives them.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Key presses in the label's window, for the accelerator rule.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Text-drawing options, after the classic DrawText flags.
    enum TextFlag : unsigned {
        dtLeft = 0x0,
        dtCenter = 0x1,
        dtRight = 0x2,
        dtWordBreak = 0x10,
        dtExpandTabs = 0x40,
        dtNoPrefix = 0x800,
    };

    void Invalidate() { update(); }
    // The caption as drawn and measured: its first MaxDrawnChars characters, every line break a
    // line feed.
    QString ShownText() const;
    int QtTextFlags(unsigned flags) const;
    // Sets rect's bottom (and, without dtWordBreak, its right) to the extent of the shown text.
    void MeasureLabelText(platform::WinRect& rect, unsigned flags) const;
    void DrawLabelText(QPainter& canvas, const platform::WinRect& rect, unsigned flags) const;
    void AutoFit();
    platform::WinRect InnerRect() const;
    // The height of one line of the font as the text is laid out when drawn.
    int LineHeight() const;
    void DispatchMouse(const TMouseEvent& handler, QMouseEvent* event);
    QChar AccelChar() const;
    bool CanTakeAccelChar(QChar c) const;
    void UpdateAccelShortcut();

    QStringList FAbout;
    TPanelBevel FBevelInner = TPanelBevel::bvNone;
    TPanelBevel FBevelOuter = TPanelBevel::bvNone;
    int FBevelWidth = 1;
    TLabelBorderStyle FBorderStyle = TLabelBorderStyle::bsNone;
    int FBorderWidth = 0;
    QPointer<QWidget> FFocusControl;
    QMetaObject::Connection FFocusControlDestroyed;
    TAlignment FAlignment = TAlignment::taCenter;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    TFont3D FFont3D = TFont3D::f3dsNone;
    TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taCenterJustify;
    bool FTransparent = false;
    TColor FColor = engine::clBtnFace;
    TColor FFontColor = engine::clWindowText;
    QString FCaption;
    // LineHeight for the present font, or -1 until it is asked for; a text layout costs more than
    // the rest of a time-only repaint, so it is not made again on every tick.
    mutable int FLineHeight = -1;
    QShortcut* FAccelShortcut = nullptr;
    QChar FAccelShortcutChar;
};

class TLabel3D : public TCustomLabel3D {
    Q_OBJECT
public:
    using TCustomLabel3D::TCustomLabel3D;
};

} // namespace velmora
