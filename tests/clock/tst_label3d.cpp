/*
 * Exercises the TLabel3D widget and the free functions TextBlockHeight, PlaceTextBlock and
 * TrimSpaces with Qt Test. Most tests build a Scene, bring its label into a state through the
 * setters, and then read its geometry and TextRect or grab it into an image and compare exact
 * pixels. A slot ending in _data fills a table whose columns the slot of the same name fetches, so
 * column names and types in the two must agree. initTestCase comes first: the colour checks rest
 * on the palette it sets, and the placement numbers on the 13-pixel line it verifies. Tests that
 * count paints or send keys and clicks first show the window and wait for it.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>

#include "clock/label3d.h"
#include "clock_test_support.h"
#include "engine/color.h"
#include "platform/colors.h"

using namespace velmora;
using engine::TColor;
using platform::WinRect;

namespace {

// Pixel rules need text drawn without smoothing and a font that measures the same everywhere.
QFont TestFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels, unlike one in points, does not scale with the screen's logical DPI, so the
    // 13-pixel line height can hold on different screens.
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A parent with a plain background of its own, so that what a label leaves unpainted shows.
constexpr QRgb ParentBackground = qRgb(10, 120, 30);
// The fill, the text and the parent background differ from each other and from the colours that
// initTestCase assigns, so a pixel tells which layer painted it.
constexpr TColor LabelFill = engine::RgbColor(200, 40, 40);
constexpr TColor TextColor = engine::RgbColor(0, 0, 255);

// The label is a child of parent, which deletes it, so the raw pointer is not owned here. parent
// is declared first because the label's constructor needs a finished widget as its parent.
struct Scene {
    QWidget parent;
    TLabel3D* label;

    Scene() : label(new TLabel3D(&parent)) {
        parent.resize(200, 100);
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, QColor(ParentBackground));
        parent.setPalette(palette);
        // AutoSize is on in a new label, as the defaults test checks. Left on, it would refit the
        // label to its caption and undo the sizes the tests give it.
        label->SetAutoSize(false);
        label->setFont(TestFont());
        label->SetColor(LabelFill);
        label->SetFontColor(TextColor);
        // An offset from the parent's corner keeps label and parent coordinates apart. autoFit
        // relies on this exact position when it checks that fitting leaves the label in place.
        label->move(10, 10);
    }
};

// grab() paints a widget into a pixmap even when it was never shown, so the purely visual tests
// need no window on screen. The RGB32 format gives each pixel a full alpha byte, which lets pixels
// compare equal to values made by qRgb.
QImage Render(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Named colours such as clBtnFace go through platform::ResolveColor, so an expected value is the
// resolved colour and not a number written into the test.
QRgb Rgb(TColor color) {
    return platform::ResolveColor(color).rgb();
}

// Rows that hold a pixel other than background; -1 when there is none.
int TopInkRow(const QImage& image, QRgb background) {
    // Scans downward and stops at the first hit, so the row returned is the uppermost one. The
    // comparison is exact: a single smoothed or blended pixel would count as ink.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                return y;
            }
        }
    }
    return -1;
}

// The same scan from the last row up, so it gives the lowest row with ink, and again -1 for an
// image that is empty or all background.
int BottomInkRow(const QImage& image, QRgb background) {
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                return y;
            }
        }
    }
    return -1;
}

// The frame properties of one label. The initial values match those the defaults test expects, so
// FrameSetup{} means no frame at all. Table rows fill the members by position, so reordering them
// would change the meaning of the rows.
struct FrameSetup {
    TLabelBorderStyle Border = TLabelBorderStyle::bsNone;
    TPanelBevel Outer = TPanelBevel::bvNone;
    int BorderWidth = 0;
    TPanelBevel Inner = TPanelBevel::bvNone;
    int BevelWidth = 1;
};

// One expected pixel: its position in the label's own coordinates and the colour it must have once
// that colour is resolved.
struct PixelRule {
    QPoint At;
    TColor Expected;
};

using PixelRules = QList<PixelRule>;
using LabelAction = std::function<void(TLabel3D&)>;

// Counts paint events of one widget.
class PaintCounter : public QObject {
public:
    int Count = 0;

protected:
    // An event filter sees an event before the watched widget does, so a paint is counted whatever
    // the label's own handler makes of it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Count;
        }
        // False lets the event go on to the widget, so counting a paint does not suppress it.
        return false;
    }
};

// Records the mouse presses that reach it.
class PressRecorder : public QWidget {
public:
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++Presses;
        // An accepted press is not passed on to the next parent, so the recorder is where it ends.
        event->accept();
    }
};

// A form that records the keys, other than modifiers, that reach its own handler.
class KeyRecorder : public QWidget {
public:
    QList<int> Keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // QTest::keyClick with a modifier also sends a press of the modifier key itself. Without
        // this filter an Alt+N would leave two entries, and the comparison with a list of just
        // Key_N would fail.
        if (key != Qt::Key_Alt && key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Meta) {
            Keys << key;
        }
        event->accept();
    }
};

} // namespace

// The macro specialises a template of the global namespace, so these lines must stand outside the
// anonymous namespace above. The table columns hold their values in QVariant, which needs the
// types to be known to Qt's type system.
Q_DECLARE_METATYPE(FrameSetup)
Q_DECLARE_METATYPE(PixelRules)
Q_DECLARE_METATYPE(LabelAction)
Q_DECLARE_METATYPE(WinRect)
Q_DECLARE_METATYPE(TVerticalAlignment)
Q_DECLARE_METATYPE(TFont3D)

class Label3DTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name, once, before the tests. If it fails, the tests are not
    // run, so a missing font shows up as one clear failure instead of many wrong pixel counts.
    void initTestCase();

    void defaults();
    // A slot whose name ends in _data is not a test of its own: Qt Test calls it to fill the table
    // and then runs the slot without the suffix once for each row.
    void framePixels_data();
    void framePixels();
    void transparentLeavesParentVisible_data();
    void transparentLeavesParentVisible();
    void largestWidthsStayDefined();

    void textBlockHeight_data();
    void textBlockHeight();
    void textBlockHeightStopsOnceEnough();
    void hugeCaptionIsPlacedAndDrawnAsItsVisibleStart();
    void placeTextBlock_data();
    void placeTextBlock();
    void centredLineStartsAtComputedRow();
    void centredLineFollowsAFontChange();
    void placementCountsLinesAtTheInnerWidth();
    void bottomOverflowStartsAtInnerTop();

    void autoFit_data();
    void autoFit();
    void autoFitMeasuresTheFont();
    void autoFitWordWrapKeepsWidth();
    void rightJustifyKeepsRightEdge();
    void wordWrapWithoutAutoSizeNeitherResizesNorRepaints();

    void settersRepaintOnlyOnChange_data();
    void settersRepaintOnlyOnChange();

    void accelChar_data();
    void accelChar();
    void altLetterFocusesFocusControl();
    void accelCharThatNoLabelTakesGoesOn();
    void destroyingFocusControlClearsLink();

    void font3DImages_data();
    void font3DImages();
    void mnemonics_data();
    void mnemonics();

    void mouseEvents();
};

void Label3DTest::initTestCase() {
    // A classic scheme in which every colour the label uses can be told apart.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::Button, QColor(192, 192, 192));
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    // setColor without a group writes all colour groups at once, so this line for the Disabled
    // group must come after the general WindowText line, which would otherwise overwrite the grey
    // with black.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(96, 96, 96));
    palette.setColor(QPalette::ButtonText, QColor(40, 0, 40));
    QApplication::setPalette(palette);

    // QFont holds only the request, while QFontInfo tells which font was matched. On a machine
    // without DejaVu Sans a substitute would be used silently, with other widths and heights.
    QVERIFY2(QFontInfo(TestFont()).family() == QLatin1String("DejaVu Sans"), "the DejaVu Sans font is needed");
    // The placement examples below are worked out for a 13-pixel line.
    QCOMPARE(QFontMetrics(TestFont()).height(), 13);
}

void Label3DTest::defaults() {
    TLabel3D label;
    // AutoSize is on, yet the size is the plain default: construction by itself does not fit the
    // label to its empty caption.
    QCOMPARE(label.size(), QSize(65, 17));
    QCOMPARE(label.Alignment(), TAlignment::taCenter);
    QVERIFY(label.AutoSize());
    QCOMPARE(label.BevelInner(), TPanelBevel::bvNone);
    QCOMPARE(label.BevelOuter(), TPanelBevel::bvNone);
    QCOMPARE(label.BevelWidth(), 1);
    QCOMPARE(label.BorderStyle(), TLabelBorderStyle::bsNone);
    QCOMPARE(label.BorderWidth(), 0);
    QCOMPARE(label.FocusControl(), nullptr);
    QVERIFY(!label.WordWrap());
    QVERIFY(label.ShowAccelChar());
    QCOMPARE(label.Font3D(), TFont3D::f3dsNone);
    QCOMPARE(label.VerticalAlignment(), TVerticalAlignment::taCenterJustify);
    QVERIFY(!label.Transparent());
    QCOMPARE(label.Color(), engine::clBtnFace);
    QCOMPARE(label.FontColor(), engine::clWindowText);
    QVERIFY(label.Caption().isEmpty());

    const QStringList& about = label.About();
    // QCOMPARE leaves the slot on a mismatch, so the indexing below is reached only when all eight
    // entries are there.
    QCOMPARE(about.size(), 8);
    QCOMPARE(about[0], QStringLiteral("Component: TLabel3D"));
    QCOMPARE(about[1], QStringLiteral("Version: 1.2"));
    QVERIFY(about[2].contains(QLatin1String("Velmora")));
    QCOMPARE(about[3], QStringLiteral("Address:"));
    // Entries 4 to 6 must be indented by exactly three spaces: the prefix proves at least three,
    // and the next character must not be a fourth. The && reads that character only after the
    // prefix has matched.
    for (int i = 4; i < 7; ++i) {
        QVERIFY2(about[i].startsWith(QLatin1String("   ")) && about[i][3] != QLatin1Char(' '), qPrintable(about[i]));
    }
    QVERIFY(about[7].contains(QLatin1String("@example.org")));
}

void Label3DTest::framePixels_data() {
    using namespace engine;
    QTest::addColumn<FrameSetup>("setup");
    QTest::addColumn<PixelRules>("rules");

    const TColor H = clBtnHighlight, S = clBtnShadow, F = LabelFill;
    // With width 2 the bevel takes columns 0-1 and 63-64 and rows 0-1 and 15-16, which leaves (2,
    // 2) to (62, 14) for the fill. In both rings the corners where light and dark sides meet, such
    // as (64, 0) and (0, 16), belong to the shadow.
    QTest::addRow("raised outer bevel, width 2, on 65 x 17")
        << FrameSetup{TLabelBorderStyle::bsNone, TPanelBevel::bvRaised, 0, TPanelBevel::bvNone, 2}
        << PixelRules{{{0, 0}, H},   {{1, 1}, H},   {{30, 0}, H},  {{30, 1}, H},  {{0, 8}, H},  {{1, 8}, H},
                      {{64, 0}, S},  {{63, 1}, S},  {{0, 16}, S},  {{1, 15}, S},  {{64, 8}, S}, {{63, 8}, S},
                      {{30, 16}, S}, {{30, 15}, S}, {{64, 16}, S}, {{63, 15}, S}, {{63, 2}, S}, {{62, 15}, S},
                      {{2, 2}, F},   {{62, 2}, F},  {{2, 14}, F},  {{62, 14}, F}, {{30, 8}, F}};
    // The meeting corners still go with the right and bottom sides, so (64, 0) and (0, 16) are
    // highlight here. A width of 1 leaves (1, 1) to (63, 15) for the fill.
    QTest::addRow("lowered outer bevel swaps the colours")
        << FrameSetup{TLabelBorderStyle::bsNone, TPanelBevel::bvLowered, 0, TPanelBevel::bvNone, 1}
        << PixelRules{{{0, 0}, S},  {{30, 0}, S},  {{0, 8}, S}, {{64, 0}, H},
                      {{0, 16}, H}, {{64, 16}, H}, {{1, 1}, F}, {{63, 15}, F}};
    // The single border is the outermost ring, one pixel wide in the window text colour. It pushes
    // the bevel in to ring 1, so the fill starts at (2, 2) and ends at (62, 14).
    QTest::addRow("single border outside a raised bevel")
        << FrameSetup{TLabelBorderStyle::bsSingle, TPanelBevel::bvRaised, 0, TPanelBevel::bvNone, 1}
        << PixelRules{{{0, 0}, clWindowText},
                      {{64, 0}, clWindowText},
                      {{0, 16}, clWindowText},
                      {{64, 16}, clWindowText},
                      {{30, 0}, clWindowText},
                      {{30, 16}, clWindowText},
                      {{1, 1}, H},
                      {{63, 1}, S},
                      {{1, 15}, S},
                      {{63, 15}, S},
                      {{2, 2}, F},
                      {{62, 14}, F}};
    // BevelWidth is 1 but both bevels are none, so they take no room: the fill starts at 2, which
    // is the border width alone.
    QTest::addRow("border ring is button face whatever Color")
        << FrameSetup{TLabelBorderStyle::bsNone, TPanelBevel::bvNone, 2, TPanelBevel::bvNone, 1}
        << PixelRules{{{0, 0}, clBtnFace},  {{1, 1}, clBtnFace}, {{64, 16}, clBtnFace}, {{63, 15}, clBtnFace},
                      {{64, 0}, clBtnFace}, {{0, 8}, clBtnFace}, {{2, 2}, F},           {{62, 14}, F}};
    // From the outside in come the outer bevel at 0, the border ring at 1 and the inner bevel at
    // 2, each one pixel wide. The fill therefore runs from (3, 3) to (64 - 3, 16 - 3) = (61, 13).
    QTest::addRow("inner bevel inside the border ring")
        << FrameSetup{TLabelBorderStyle::bsNone, TPanelBevel::bvRaised, 1, TPanelBevel::bvLowered, 1}
        << PixelRules{{{0, 0}, H},  {{1, 1}, clBtnFace}, {{63, 15}, clBtnFace}, {{2, 2}, S}, {{2, 8}, S},
                      {{62, 2}, H}, {{2, 14}, H},        {{62, 14}, H},         {{3, 3}, F}, {{61, 13}, F}};
    QTest::addRow("no frame: Color to the edges")
        << FrameSetup{} << PixelRules{{{0, 0}, F}, {{64, 0}, F}, {{0, 16}, F}, {{64, 16}, F}};
}

void Label3DTest::framePixels() {
    QFETCH(FrameSetup, setup);
    QFETCH(PixelRules, rules);
    Scene scene;
    TLabel3D& label = *scene.label;
    label.resize(65, 17);
    label.SetBorderStyle(setup.Border);
    label.SetBevelOuter(setup.Outer);
    label.SetBorderWidth(setup.BorderWidth);
    label.SetBevelInner(setup.Inner);
    label.SetBevelWidth(setup.BevelWidth);

    const QImage image = Render(label);
    // Guards the coordinates below. With a device pixel ratio other than 1 the grab would hold
    // more pixels than the label has units, and the rules would look at the wrong places.
    QCOMPARE(image.size(), QSize(65, 17));
    for (const PixelRule& rule : rules) {
        // The position is appended to both sides of the comparison, so it cannot change the
        // result, but a failure message then names the pixel that is wrong.
        const QString where = QStringLiteral("pixel (%1, %2)").arg(rule.At.x()).arg(rule.At.y());
        QCOMPARE(QColor(image.pixel(rule.At)).name() + QLatin1Char(' ') + where,
                 QColor(Rgb(rule.Expected)).name() + QLatin1Char(' ') + where);
    }
}

void Label3DTest::transparentLeavesParentVisible_data() {
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<TPanelBevel>("outer");
    QTest::addColumn<PixelRules>("rules"); // in label coordinates

    QTest::addRow("opaque fills with Color")
        << false << TPanelBevel::bvNone << PixelRules{{{0, 0}, LabelFill}, {{40, 10}, LabelFill}};
    // The expected colour is ParentBackground again, written as a TColor because the rules hold
    // that type.
    QTest::addRow("transparent shows the parent")
        << true << TPanelBevel::bvNone
        << PixelRules{{{0, 0}, engine::RgbColor(10, 120, 30)}, {{40, 10}, engine::RgbColor(10, 120, 30)}};
    // Transparency takes away only the fill. The bevel is one pixel wide by default, so (1, 1)
    // already lies inside it and must show the parent.
    QTest::addRow("transparent keeps its bevel") << true << TPanelBevel::bvRaised
                                                 << PixelRules{{{0, 0}, engine::clBtnHighlight},
                                                               {{64, 16}, engine::clBtnShadow},
                                                               {{1, 1}, engine::RgbColor(10, 120, 30)}};
}

void Label3DTest::transparentLeavesParentVisible() {
    QFETCH(bool, transparent);
    QFETCH(TPanelBevel, outer);
    QFETCH(PixelRules, rules);
    Scene scene;
    scene.label->resize(65, 17);
    scene.label->SetTransparent(transparent);
    scene.label->SetBevelOuter(outer);
    QCOMPARE(scene.label->Transparent(), transparent);

    // The parent is grabbed and not the label, because a widget grabbed on its own does not
    // include what its parent paints beneath it. Adding the label's position turns label
    // coordinates into parent coordinates.
    const QImage image = Render(scene.parent);
    const QPoint origin = scene.label->pos();
    for (const PixelRule& rule : rules) {
        QCOMPARE(QColor(image.pixel(origin + rule.At)).name(), QColor(Rgb(rule.Expected)).name());
    }
    // Outside the label the parent is untouched.
    QCOMPARE(image.pixel(origin + QPoint(70, 5)), ParentBackground);
}

void Label3DTest::largestWidthsStayDefined() {
    // The border ring covers what the frame leaves; the text has no room left and is not drawn.
    Scene scene;
    TLabel3D& label = *scene.label;
    label.resize(65, 17);
    label.SetBorderStyle(TLabelBorderStyle::bsSingle);
    label.SetBevelOuter(TPanelBevel::bvRaised);
    label.SetBevelWidth(3);
    // Doubling this value, or adding a bevel width to it, overflows an int, which is undefined
    // behaviour in C++. The pixel checks below require the frame to come out in its normal order
    // all the same.
    label.SetBorderWidth(std::numeric_limits<int>::max());
    label.SetCaption(QStringLiteral("some words here"));
    // An inverted rectangle counts as empty too, hence <= and not a comparison for equality.
    QVERIFY(label.TextRect().Right <= label.TextRect().Left);
    const QImage image = Render(label);
    // From the corner inwards: the single border at 0, then a bevel of width 3 that covers (1, 1)
    // and (63, 15). The centre (32, 8) lies in what is left, and the border ring has taken all of
    // it.
    QCOMPARE(QColor(image.pixel(0, 0)).name(), QColor(Rgb(engine::clWindowText)).name());
    QCOMPARE(QColor(image.pixel(1, 1)).name(), QColor(Rgb(engine::clBtnHighlight)).name());
    QCOMPARE(QColor(image.pixel(63, 15)).name(), QColor(Rgb(engine::clBtnShadow)).name());
    QCOMPARE(QColor(image.pixel(32, 8)).name(), QColor(Rgb(engine::clBtnFace)).name());
}

void Label3DTest::textBlockHeight_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("avail");
    QTest::addColumn<int>("expected");

    // Every character is 10 pixels wide, a line 13 high.
    QTest::addRow("empty caption is one line") << QString() << 50 << 13;
    QTest::addRow("exactly the available width fits") << QStringLiteral("abcde") << 50 << 13;
    QTest::addRow("surrounding spaces do not count") << QStringLiteral("   abcde   ") << 50 << 13;
    QTest::addRow("single wide word is one line") << QStringLiteral("abcdefghij") << 50 << 13;
    // Five pixels are less than one character, but without a space there is no place to break, so
    // the height stays at one line.
    QTest::addRow("time text wider than the label") << QStringLiteral("12:34:56") << 5 << 13;
    // The first word is 100 pixels wide and cannot be split. It fills one line whatever the width,
    // "kl" starts the next, and 2 x 13 = 26.
    QTest::addRow("wide word followed by words takes a line of its own") << QStringLiteral("abcdefghij kl") << 50 << 26;
    QTest::addRow("breaks at the last space before the overflow") << QStringLiteral("ab cd ef gh") << 50 << 39;
    // The wide word shares a line with neither neighbour, which gives three lines: 3 x 13 = 39.
    QTest::addRow("wide word between short ones") << QStringLiteral("ab abcdefghij cd") << 50 << 39;
    // Nothing is left after trimming, so this counts like the empty caption, although six spaces
    // would measure 60 pixels.
    QTest::addRow("spaces only") << QStringLiteral("      ") << 5 << 13;
}

void Label3DTest::textBlockHeight() {
    QFETCH(QString, caption);
    QFETCH(int, avail);
    QFETCH(int, expected);
    int measured = 0;
    // Replaces font metrics with 10 pixels for each character, so that the heights in the table
    // can be worked out by hand. It also counts its calls for the check at the end.
    const auto width = [&measured](QStringView text) {
        ++measured;
        return static_cast<int>(text.size()) * 10;
    };
    QCOMPARE(TextBlockHeight(caption, 13, avail, width), expected);
    // A caption without a space between its words, such as every time text, is one line unmeasured.
    if (!TrimSpaces(caption).contains(QLatin1Char(' '))) {
        QCOMPARE(measured, 0);
    }
}

// The last argument, 40, is a height at which counting may stop. Three lines give 39, which falls
// short of it, and four give 52, so the result is 52 although the 300,000 characters would fill
// very many more lines.
void Label3DTest::textBlockHeightStopsOnceEnough() {
    QString caption;
    for (int i = 0; i < 100000; ++i) {
        caption += QStringLiteral("ab ");
    }
    qsizetype measured = 0;
    const auto width = [&measured](QStringView text) {
        // Adds up characters and not calls, because even a few calls that each receive the whole
        // rest of the caption would be costly.
        measured += text.size();
        return static_cast<int>(text.size()) * 10;
    };
    // "ab ab" fits 50 pixels: a line each for the first three breaks, then the count is enough.
    QCOMPARE(TextBlockHeight(caption, 13, 50, width, 40), 52);
    // Allows about one look at the whole caption plus 1000 characters for finding the lines.
    // Measuring the entire rest again for each line would go far beyond that.
    QVERIFY2(measured < caption.size() + 1000, qPrintable(QString::number(measured)));
}

// A caption of megabytes is placed and drawn as the start of it that the label can show.
void Label3DTest::hugeCaptionIsPlacedAndDrawnAsItsVisibleStart() {
    QString huge;
    // Three characters for each repeat, reserved once, so that the string does not reallocate
    // while it grows to six million characters.
    huge.reserve(3 * 2'000'000);
    for (int i = 0; i < 2'000'000; ++i) {
        huge += QStringLiteral("ab ");
    }
    // For these two alignments the top row depends on the block height, so a height cut short too
    // early would move the text. taTopJustify leaves the rectangle as it is and would not show
    // that.
    for (const TVerticalAlignment alignment :
         {TVerticalAlignment::taCenterJustify, TVerticalAlignment::taBottomJustify}) {
        // A new label for each alignment, so that the second round cannot profit from anything the
        // first one left behind.
        Scene scene;
        TLabel3D& label = *scene.label;
        label.resize(120, 40);
        label.SetVerticalAlignment(alignment);
        // A thousand two-letter words are far more than a 120 x 40 label can show, so this shorter
        // caption serves as the reference for the huge one.
        label.SetCaption(huge.left(3000));
        const WinRect start = label.TextRect();
        const QImage startImage = Render(label);
        label.SetCaption(huge);
        QCOMPARE(label.TextRect().Top, start.Top);
        QCOMPARE(Render(label), startImage);
        QCOMPARE(label.Caption().size(), huge.size()); // kept whole
    }
}

void Label3DTest::placeTextBlock_data() {
    QTest::addColumn<WinRect>("inner");
    QTest::addColumn<int>("blockHeight");
    QTest::addColumn<TVerticalAlignment>("alignment");
    QTest::addColumn<WinRect>("expected");

    // Right and Bottom lie one past the last pixel: a 65 x 31 label has the rectangle 0, 0, 65,
    // 31.
    const WinRect client{0, 0, 65, 31};
    QTest::addRow("top leaves the rectangle") << client << 13 << TVerticalAlignment::taTopJustify << client;
    QTest::addRow("centre: (31 - 13) div 2, bottom kept at the inner bottom")
        << client << 13 << TVerticalAlignment::taCenterJustify << WinRect{0, 9, 65, 31};
    // The inner height is 29 - 2 = 27. (27 - 13) div 2 = 7, and adding the inner top of 2 gives 9,
    // while the sides and the bottom stay those of the inner rectangle.
    QTest::addRow("centre inside a frame")
        << WinRect{2, 2, 63, 29} << 13 << TVerticalAlignment::taCenterJustify << WinRect{2, 9, 63, 29};
    // The block ends at the inner bottom: 31 - 13 = 18.
    QTest::addRow("bottom") << client << 13 << TVerticalAlignment::taBottomJustify << WinRect{0, 18, 65, 31};
    // 31 - 52 = -21 would start the text above the rectangle. Clamping to 0 shows the first lines
    // and cuts off the last ones.
    QTest::addRow("bottom overflow clamps to the inner top")
        << client << 52 << TVerticalAlignment::taBottomJustify << WinRect{0, 0, 65, 31};
    // (31 - 52) / 2 is -10 when rounded toward zero; rounding down would give -11. The block would
    // span -10 to 42, so the top is clamped to 0, while the bottom of 42 stays beyond the inner
    // bottom of 31.
    QTest::addRow("centre overflow: division toward zero, then clamp")
        << client << 52 << TVerticalAlignment::taCenterJustify << WinRect{0, 0, 65, 42};
}

void Label3DTest::placeTextBlock() {
    QFETCH(WinRect, inner);
    QFETCH(int, blockHeight);
    QFETCH(TVerticalAlignment, alignment);
    QFETCH(WinRect, expected);
    const WinRect actual = PlaceTextBlock(inner, blockHeight, alignment);
    // Compared side by side and not as a whole, so that a failure names the side that is off.
    QCOMPARE(actual.Left, expected.Left);
    QCOMPARE(actual.Top, expected.Top);
    QCOMPARE(actual.Right, expected.Right);
    QCOMPARE(actual.Bottom, expected.Bottom);
}

void Label3DTest::centredLineStartsAtComputedRow() {
    Scene scene;
    TLabel3D& label = *scene.label;
    label.resize(65, 31);
    label.SetCaption(QStringLiteral("CHECK"));
    QCOMPARE(label.TextRect().Top, 9);

    // The ink of a glyph starts somewhere below the top of its line, at a distance that depends on
    // the font. Only the difference between two renders is checked: that distance cancels out and
    // the (31 - 13) / 2 = 9 rows of centring remain.
    const int centred = TopInkRow(Render(label), Rgb(LabelFill));
    label.SetVerticalAlignment(TVerticalAlignment::taTopJustify);
    QCOMPARE(label.TextRect().Top, 0);
    const int top = TopInkRow(Render(label), Rgb(LabelFill));
    QVERIFY(top >= 0);
    QCOMPARE(centred - top, 9);
}

void Label3DTest::centredLineFollowsAFontChange() {
    // The line height is kept between repaints; a new font, set on the label or handed down by
    // its parent, places the line anew, as on a label that had the font from the start.
    const auto centredTop = [](const QFont& font, bool throughParent, bool paintedBefore) {
        // Each call builds its own scene, so a line height can be left over from the old font only
        // when paintedBefore asks for a paint ahead of the font change.
        Scene scene;
        TLabel3D& label = *scene.label;
        if (throughParent) {
            label.parentWidget()->setFont(TestFont());
            label.setFont(QFont()); // inherited from now on
        }
        label.resize(120, 61);
        label.SetCaption(QStringLiteral("12:34:56"));
        // This paint is what gives the label a chance to keep the height of the old font.
        if (paintedBefore) {
            (void)Render(label);
        }
        if (throughParent) {
            label.parentWidget()->setFont(font);
        } else {
            label.setFont(font);
        }
        return label.TextRect().Top;
    };
    QFont large = TestFont();
    large.setPixelSize(30);
    const int fresh = centredTop(large, false, false);
    // Makes sure that the two sizes lead to different rows. If they did not, a stale line height
    // would pass the comparisons below unnoticed.
    QVERIFY(fresh != centredTop(TestFont(), false, false));
    QCOMPARE(centredTop(large, false, true), fresh);
    QCOMPARE(centredTop(large, true, true), fresh);
}

void Label3DTest::placementCountsLinesAtTheInnerWidth() {
    // A caption counts as one line while its width is at most the inner width plus one.
    Scene scene;
    TLabel3D& label = *scene.label;
    const QString caption = QStringLiteral("ab cd");
    const int wide = QFontMetrics(TestFont()).horizontalAdvance(caption);
    label.SetCaption(caption);
    // The caption is now exactly one pixel wider than the inner width, the last case that still
    // counts as one line: (41 - 13) / 2 = 14.
    label.resize(wide - 1, 41);
    QCOMPARE(label.TextRect().Top, (41 - 13) / 2);
    // One pixel narrower, and the caption counts as two lines: (41 - 26) / 2 = 7.
    label.resize(wide - 2, 41);
    QCOMPARE(label.TextRect().Top, (41 - 26) / 2);
    // A frame narrows the inner rectangle.
    label.SetBevelOuter(TPanelBevel::bvRaised);
    // The bevel takes a pixel on each side, so the inner width is wide - 1 and the inner height
    // 39. The caption is one line again, and the top is 1 + 13 = 14.
    label.resize(wide + 1, 41);
    QCOMPARE(label.TextRect().Top, 1 + (39 - 13) / 2);
    // The inner width is down to wide - 2, so there are two lines: 1 + (39 - 26) / 2 = 7, as 13 /
    // 2 drops its remainder.
    label.resize(wide, 41);
    QCOMPARE(label.TextRect().Top, 1 + (39 - 26) / 2);
}

void Label3DTest::bottomOverflowStartsAtInnerTop() {
    Scene scene;
    TLabel3D& label = *scene.label;
    label.resize(40, 31);
    label.SetBevelOuter(TPanelBevel::bvRaised);
    label.SetCaption(QStringLiteral("aa bb cc dd ee ff gg"));
    label.SetVerticalAlignment(TVerticalAlignment::taBottomJustify);
    // The inner rectangle ends at row 30, so two lines would start at 30 - 26 = 4. A top of 1
    // means that the block has at least three lines and was held at the inner top, just inside the
    // bevel.
    QCOMPARE(label.TextRect().Top, 1);

    // Compare only the inside, where the text lands.
    const QRect inside(1, 1, 38, 29);
    const QImage bottom = Render(label).copy(inside);
    label.SetVerticalAlignment(TVerticalAlignment::taTopJustify);
    const QImage top = Render(label).copy(inside);
    // Two images without any text would be equal as well, so the text must be there before the
    // comparison means something.
    QVERIFY(TopInkRow(top, Rgb(LabelFill)) >= 0);
    QCOMPARE(bottom, top);
}

// Each row claims that a label fitted to caption is as wide as one fitted to measuresAs, and as
// high as that many lines. No pixel width of a glyph has to be written down this way.
void Label3DTest::autoFit_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("showAccelChar");
    QTest::addColumn<QString>("measuresAs"); // a one-line caption drawn literally
    QTest::addColumn<int>("lines");

    QTest::addRow("empty: one line of a space") << QString() << true << QStringLiteral(" ") << 1;
    QTest::addRow("lone & with ShowAccelChar: like empty") << QStringLiteral("&") << true << QStringLiteral(" ") << 1;
    QTest::addRow("lone & without ShowAccelChar: a literal &")
        << QStringLiteral("&") << false << QStringLiteral("&") << 1;
    QTest::addRow("accelerator marker takes no room")
        << QStringLiteral("&Hello") << true << QStringLiteral("Hello") << 1;
    QTest::addRow("&& measures one &") << QStringLiteral("A&&B") << true << QStringLiteral("A&B") << 1;
    QTest::addRow("literal & without ShowAccelChar") << QStringLiteral("A&&B") << false << QStringLiteral("A&&B") << 1;
    QTest::addRow("longest line without WordWrap")
        << QStringLiteral("ab\nlonger line") << true << QStringLiteral("longer line") << 2;
    // Counting CR and LF as separate breaks would make this three lines high instead of two.
    QTest::addRow("CR LF is one line break") << QStringLiteral("ab\r\ncd") << true << QStringLiteral("ab") << 2;
    QTest::addRow("only the first 255 characters")
        << QString(300, QLatin1Char('x')) << true << QString(255, QLatin1Char('x')) << 1;
}

void Label3DTest::autoFit() {
    QFETCH(QString, caption);
    QFETCH(bool, showAccelChar);
    QFETCH(QString, measuresAs);
    QFETCH(int, lines);
    Scene scene;
    TLabel3D& label = *scene.label;
    // measuresAs is meant literally, so accelerators are off while the reference size is taken;
    // otherwise "A&B" would lose its & and come out too narrow.
    label.SetShowAccelChar(false);
    label.SetAutoSize(true);
    label.SetCaption(measuresAs);
    const QSize reference = label.size();
    QCOMPARE(reference.height(), 13);

    // Another caption in between changes the size, so that a label which failed to refit could not
    // pass with the size left over from the reference.
    label.SetCaption(QStringLiteral("something else"));
    label.SetShowAccelChar(showAccelChar);
    label.SetCaption(caption);
    QCOMPARE(label.size(), QSize(reference.width(), lines * reference.height()));
    QCOMPARE(label.pos(), QPoint(10, 10));
}

void Label3DTest::autoFitMeasuresTheFont() {
    Scene scene;
    TLabel3D& label = *scene.label;
    label.SetCaption(QStringLiteral("Hello"));
    label.SetAutoSize(true);
    // Fractional advances round up, so the fitted label never clips its text.
    const QFontMetrics small(TestFont());
    QCOMPARE(label.height(), small.height());
    // horizontalAdvance rounds to the nearest pixel while the label rounds up, so the two may
    // differ by one.
    QVERIFY(qAbs(label.width() - small.horizontalAdvance(QStringLiteral("Hello"))) <= 1);

    // A font change refits.
    QFont big = TestFont();
    big.setPixelSize(22);
    label.setFont(big);
    const QFontMetrics large(big);
    QVERIFY(qAbs(label.width() - large.horizontalAdvance(QStringLiteral("Hello"))) <= 1);
    QVERIFY(qAbs(label.height() - large.height()) <= 1);
}

void Label3DTest::autoFitWordWrapKeepsWidth() {
    Scene scene;
    TLabel3D& label = *scene.label;
    // The fixed width has to be there before AutoSize is turned on, because with WordWrap the fit
    // keeps the width and works out only the height.
    label.resize(60, 17);
    label.SetCaption(QStringLiteral("aaa bbb ccc ddd eee"));
    // WordWrap goes on before AutoSize. The other way round, the first fit would replace the 60
    // pixels with the width of the whole caption.
    label.SetWordWrap(true);
    label.SetAutoSize(true);
    const int line = QFontMetrics(TestFont()).height();
    QCOMPARE(label.width(), 60);
    // The exact number of lines depends on glyph widths, so only whole lines, and at least two of
    // them, are asked for.
    QVERIFY2(label.height() >= 2 * line && label.height() % line == 0, qPrintable(QString::number(label.height())));

    // Without WordWrap the same caption fits on one line.
    label.SetWordWrap(false);
    QCOMPARE(label.height(), line);
    QVERIFY(label.width() > 60);
}

void Label3DTest::rightJustifyKeepsRightEdge() {
    Scene scene;
    TLabel3D& label = *scene.label;
    label.setGeometry(100, 10, 65, 17);
    // Set before AutoSize, which fits the label right away: the alignment in force at that moment
    // decides which edge stays put.
    label.SetAlignment(TAlignment::taRightJustify);
    label.SetAutoSize(true);
    // 100 + 65 = 165 is the right edge from setGeometry. x() + width() is used because
    // QRect::right() gives one less.
    QCOMPARE(label.x() + label.width(), 165);
    label.SetCaption(QStringLiteral("A much longer caption"));
    QCOMPARE(label.x() + label.width(), 165);
    const int wide = label.width();
    label.SetCaption(QStringLiteral("Hi"));
    QCOMPARE(label.x() + label.width(), 165);
    // Proves that the label did shrink, so the edge stayed at 165 because x moved and not because
    // nothing happened.
    QVERIFY(label.width() < wide);

    // Other alignments keep the left edge.
    label.SetAlignment(TAlignment::taCenter);
    const int left = label.x();
    label.SetCaption(QStringLiteral("A much longer caption"));
    QCOMPARE(label.x(), left);
}

void Label3DTest::wordWrapWithoutAutoSizeNeitherResizesNorRepaints() {
    Scene scene;
    TLabel3D& label = *scene.label;
    label.resize(40, 40);
    // With the text at the top, row 0 starts the first line, so the check at the end can tell a
    // second line by its row alone.
    label.SetVerticalAlignment(TVerticalAlignment::taTopJustify);
    label.SetCaption(QStringLiteral("aaa bbb"));
    scene.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.parent));
    // Lets the paints caused by showing the window pass before the counter is installed.
    QCoreApplication::processEvents();

    PaintCounter counter;
    label.installEventFilter(&counter);
    label.SetWordWrap(true);
    test::FlushEvents();
    QCOMPARE(label.size(), QSize(40, 40));
    QCOMPARE(counter.Count, 0);

    // Drawing breaks between words anyway: the text runs over two lines.
    const QImage image = Render(label);
    const int line = QFontMetrics(TestFont()).height();
    // A single line at the top has its ink in rows 0 to 12. Ink in row 13 or below belongs to a
    // second line.
    QVERIFY(BottomInkRow(image, Rgb(LabelFill)) >= line);
}

// What counts as "same" here comes from the slot that runs the actions: caption "Same", AutoSize
// on, the two colours set by Scene, and the defaults of a new label for the rest. Changing any of
// those there turns rows here from no change into a change.
void Label3DTest::settersRepaintOnlyOnChange_data() {
    QTest::addColumn<LabelAction>("action");
    QTest::addColumn<bool>("repaints");

    // addRow takes a printf-style format, so the name is passed as an argument to "%s" and a
    // percent sign in it would do no harm.
    const auto row = [](const char* name, LabelAction action, bool repaints) {
        QTest::addRow("%s", name) << action << repaints;
    };
    row(
        "same caption", [](TLabel3D& l) { l.SetCaption(QStringLiteral("Same")); }, false);
    row(
        "new caption", [](TLabel3D& l) { l.SetCaption(QStringLiteral("Other")); }, true);
    row(
        "same Alignment", [](TLabel3D& l) { l.SetAlignment(TAlignment::taCenter); }, false);
    row(
        "new Alignment", [](TLabel3D& l) { l.SetAlignment(TAlignment::taLeftJustify); }, true);
    row(
        "same BevelInner", [](TLabel3D& l) { l.SetBevelInner(TPanelBevel::bvNone); }, false);
    row(
        "new BevelInner", [](TLabel3D& l) { l.SetBevelInner(TPanelBevel::bvLowered); }, true);
    row(
        "same BevelOuter", [](TLabel3D& l) { l.SetBevelOuter(TPanelBevel::bvNone); }, false);
    row(
        "new BevelOuter", [](TLabel3D& l) { l.SetBevelOuter(TPanelBevel::bvRaised); }, true);
    row(
        "same BevelWidth", [](TLabel3D& l) { l.SetBevelWidth(1); }, false);
    // 0 is raised to 1, which is already the current width, so the call changes nothing.
    row(
        "BevelWidth below 1 is 1", [](TLabel3D& l) { l.SetBevelWidth(0); }, false);
    row(
        "new BevelWidth", [](TLabel3D& l) { l.SetBevelWidth(2); }, true);
    row(
        "same BorderStyle", [](TLabel3D& l) { l.SetBorderStyle(TLabelBorderStyle::bsNone); }, false);
    row(
        "new BorderStyle", [](TLabel3D& l) { l.SetBorderStyle(TLabelBorderStyle::bsSingle); }, true);
    row(
        "same BorderWidth", [](TLabel3D& l) { l.SetBorderWidth(0); }, false);
    // -3 is raised to 0, the current width, so this is no change either.
    row(
        "negative BorderWidth is 0", [](TLabel3D& l) { l.SetBorderWidth(-3); }, false);
    row(
        "new BorderWidth", [](TLabel3D& l) { l.SetBorderWidth(1); }, true);
    row(
        "same ShowAccelChar", [](TLabel3D& l) { l.SetShowAccelChar(true); }, false);
    row(
        "new ShowAccelChar", [](TLabel3D& l) { l.SetShowAccelChar(false); }, true);
    row(
        "same Font3D", [](TLabel3D& l) { l.SetFont3D(TFont3D::f3dsNone); }, false);
    row(
        "new Font3D", [](TLabel3D& l) { l.SetFont3D(TFont3D::f3dsHeavyInset); }, true);
    row(
        "same VerticalAlignment", [](TLabel3D& l) { l.SetVerticalAlignment(TVerticalAlignment::taCenterJustify); },
        false);
    row(
        "new VerticalAlignment", [](TLabel3D& l) { l.SetVerticalAlignment(TVerticalAlignment::taBottomJustify); },
        true);
    row(
        "same Transparent", [](TLabel3D& l) { l.SetTransparent(false); }, false);
    row(
        "new Transparent", [](TLabel3D& l) { l.SetTransparent(true); }, true);
    row(
        "same Color", [](TLabel3D& l) { l.SetColor(LabelFill); }, false);
    row(
        "new Color", [](TLabel3D& l) { l.SetColor(engine::clBtnFace); }, true);
    row(
        "same FontColor", [](TLabel3D& l) { l.SetFontColor(TextColor); }, false);
    row(
        "new FontColor", [](TLabel3D& l) { l.SetFontColor(engine::clRed); }, true);
    row(
        "same AutoSize", [](TLabel3D& l) { l.SetAutoSize(true); }, false);
    // The property does change here, but the label keeps the size it was fitted to and looks the
    // same, so no paint is due.
    row(
        "AutoSize off only stops fitting", [](TLabel3D& l) { l.SetAutoSize(false); }, false);
    row(
        "same WordWrap", [](TLabel3D& l) { l.SetWordWrap(false); }, false);
}

void Label3DTest::settersRepaintOnlyOnChange() {
    QFETCH(LabelAction, action);
    QFETCH(bool, repaints);
    Scene scene;
    TLabel3D& label = *scene.label;
    label.SetCaption(QStringLiteral("Same"));
    label.SetAutoSize(true);
    scene.parent.show();
    // A hidden widget gets no paint events, so without this wait the rows that expect none would
    // pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowExposed(&scene.parent));
    QCoreApplication::processEvents();
    // Taken after the pending events are done, so that it holds the fitted geometry from before
    // the action.
    const QRect geometry = label.geometry();

    PaintCounter counter;
    label.installEventFilter(&counter);
    action(label);
    test::FlushEvents();
    if (repaints) {
        QVERIFY(counter.Count > 0); // the flush that proves the other rows delivers a repaint
        QTRY_VERIFY(counter.Count > 0);
    } else {
        QCOMPARE(counter.Count, 0);
        // A call without effect must not move or resize the label either.
        QCOMPARE(label.geometry(), geometry);
    }
}

void Label3DTest::accelChar_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("showAccelChar");
    QTest::addColumn<bool>("labelEnabled");
    QTest::addColumn<bool>("targetEnabled");
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<bool>("handled");

    QTest::addRow("letter after the &") << QStringLiteral("&Name") << true << true << true << QChar('n') << true;
    QTest::addRow("case does not matter") << QStringLiteral("&name") << true << true << true << QChar('N') << true;
    QTest::addRow("& inside the caption") << QStringLiteral("Fi&nd") << true << true << true << QChar('n') << true;
    QTest::addRow("another letter of the caption")
        << QStringLiteral("Fi&nd") << true << true << true << QChar('f') << false;
    // The accelerator is the F after the first &, so the n after the second one does not match.
    QTest::addRow("only the first & counts")
        << QStringLiteral("&Find &next") << true << true << true << QChar('n') << false;
    QTest::addRow("ShowAccelChar off") << QStringLiteral("&Name") << false << true << true << QChar('n') << false;
    QTest::addRow("label disabled") << QStringLiteral("&Name") << true << false << true << QChar('n') << false;
    QTest::addRow("no & in the caption") << QStringLiteral("Name") << true << true << true << QChar('n') << false;
    // No character follows the &, so there is no accelerator, and typing & itself must not match.
    QTest::addRow("caption ending in &") << QStringLiteral("Name&") << true << true << true << QChar('&') << false;
    QTest::addRow("FocusControl cannot take the focus")
        << QStringLiteral("&Name") << true << true << false << QChar('n') << false;
}

void Label3DTest::accelChar() {
    QFETCH(QString, caption);
    QFETCH(bool, showAccelChar);
    QFETCH(bool, labelEnabled);
    QFETCH(bool, targetEnabled);
    QFETCH(QChar, typed);
    QFETCH(bool, handled);

    Scene scene;
    // other holds the focus at the start, so a key that is handled shows as a move to target, and
    // one that is not as no move.
    auto* other = new QLineEdit(&scene.parent);
    auto* target = new QLineEdit(&scene.parent);
    target->move(0, 50);
    TLabel3D& label = *scene.label;
    label.SetFocusControl(target);
    label.SetCaption(caption);
    label.SetShowAccelChar(showAccelChar);
    label.setEnabled(labelEnabled);
    target->setEnabled(targetEnabled);
    scene.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.parent));
    other->setFocus();
    // A window's own focusWidget() remembers the focused child even while the window is not
    // active, so being exposed is enough for this test.
    QCOMPARE(scene.parent.focusWidget(), other);

    QCOMPARE(label.HandleAccelChar(typed), handled);
    // Both outcomes are cast to QWidget*, the type that focusWidget() returns and QCOMPARE needs
    // on both sides.
    QCOMPARE(scene.parent.focusWidget(), handled ? static_cast<QWidget*>(target) : static_cast<QWidget*>(other));
}

void Label3DTest::altLetterFocusesFocusControl() {
    Scene scene;
    auto* other = new QLineEdit(&scene.parent);
    auto* target = new QLineEdit(&scene.parent);
    target->move(0, 50);
    TLabel3D& label = *scene.label;
    label.SetCaption(QStringLiteral("&Zone"));
    label.SetFocusControl(target);
    scene.parent.show();
    // QApplication::focusWidget() gives null unless one of the application's windows is active, so
    // this test waits for activation and not just for exposure.
    scene.parent.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&scene.parent));
    other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), other);

    QTest::keyClick(&scene.parent, Qt::Key_Z, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), target);

    // A new caption moves the accelerator.
    other->setFocus();
    label.SetCaption(QStringLiteral("&Place"));
    // The letter of the old caption must have stopped working, so the focus has to stay on other.
    QTest::keyClick(&scene.parent, Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), other);
    QTest::keyClick(&scene.parent, Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), target);
}

// A small form with two labels of the same accelerator: the one that cannot act lets the key go on
// to the other, and a key that no label takes reaches the focused control or the form's handler.
void Label3DTest::accelCharThatNoLabelTakesGoesOn() {
    KeyRecorder form;
    form.resize(240, 160);
    auto* edit = new QLineEdit(&form);
    auto* open = new QLineEdit(&form);
    open->move(0, 30);
    auto* blocked = new QLineEdit(&form);
    blocked->move(0, 60);
    // A disabled control cannot take the focus, which makes the label linked to it the one that
    // cannot act.
    blocked->setEnabled(false);
    auto* button = new QPushButton(QStringLiteral("Go"), &form);
    button->move(0, 90);
    // The label that can act is set up first, so that the one that cannot is asked first.
    auto* number = new TLabel3D(&form);
    number->SetCaption(QStringLiteral("&Number"));
    number->SetFocusControl(open);
    auto* name = new TLabel3D(&form);
    name->SetCaption(QStringLiteral("&Name"));
    name->SetFocusControl(blocked);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), open);
    // A key that a label takes must show up nowhere else: not as text in the edit that had the
    // focus, and not in the form's handler.
    QVERIFY(edit->text().isEmpty());
    QVERIFY(form.Keys.isEmpty());

    // Neither label can act now: the focused button leaves the key, and the form's handler sees it.
    open->setEnabled(false);
    // Disabling the control that has the focus takes the focus away from it, so it is put on a
    // known widget before the next key.
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_N, Qt::AltModifier);
    // Exactly one entry: the first Alt+N was taken by a label and left none, and KeyRecorder drops
    // the press of Alt itself.
    QCOMPARE(form.Keys, QList<int>{Qt::Key_N});
    QCOMPARE(QApplication::focusWidget(), button);

    // A plain letter that the focused control leaves is a typed character as well; a line edit
    // takes its letters itself.
    open->setEnabled(true);
    // No modifier this time. The button has no use for a letter, so the plain n goes on and works
    // as the accelerator.
    QTest::keyClick(button, Qt::Key_N);
    QTRY_COMPARE(QApplication::focusWidget(), open);
    QTest::keyClick(open, Qt::Key_N);
    QCOMPARE(QApplication::focusWidget(), open);
    QCOMPARE(open->text(), QStringLiteral("n"));
}

void Label3DTest::destroyingFocusControlClearsLink() {
    Scene scene;
    auto* target = new QLineEdit(&scene.parent);
    TLabel3D& label = *scene.label;
    label.SetCaption(QStringLiteral("&Name"));
    label.SetFocusControl(target);
    scene.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.parent));
    // Shows that the link works at first, so that the false result after the deletion can only
    // come from the missing control.
    QVERIFY(label.HandleAccelChar(QChar('n')));

    delete target;
    QCOMPARE(label.FocusControl(), nullptr);
    QVERIFY(!label.HandleAccelChar(QChar('n')));

    // A new link works again.
    auto* replacement = new QLineEdit(&scene.parent);
    // A child added to a window that is already visible stays hidden until it is shown, and a
    // hidden control cannot take the focus.
    replacement->show();
    label.SetFocusControl(replacement);
    QVERIFY(label.HandleAccelChar(QChar('n')));
}

void Label3DTest::font3DImages_data() {
    using namespace engine;
    QTest::addColumn<TFont3D>("style");
    QTest::addColumn<bool>("enabled");
    // The 64-bit column leaves room for -1 next to the colour values; stamp in the test treats a
    // negative value as no copy.
    QTest::addColumn<qint64>("downRight"); // colour of the copy moved right and down, -1 for none
    QTest::addColumn<qint64>("upLeft");    // colour of the copy moved left and up, -1 for none
    QTest::addColumn<qint64>("main");

    QTest::addRow("none: the text alone") << TFont3D::f3dsNone << true << qint64(-1) << qint64(-1) << qint64(TextColor);
    // A light style draws one copy, always in the highlight colour, and a heavy style adds a
    // second one in shadow on the opposite side. Raised puts the highlight up and left, inset puts
    // it down and right.
    QTest::addRow("light raised: highlight up-left and the text")
        << TFont3D::f3dsLightRaised << true << qint64(-1) << qint64(clBtnHighlight) << qint64(TextColor);
    QTest::addRow("heavy raised") << TFont3D::f3dsHeavyRaised << true << qint64(clBtnShadow) << qint64(clBtnHighlight)
                                  << qint64(TextColor);
    QTest::addRow("light inset") << TFont3D::f3dsLightInset << true << qint64(clBtnHighlight) << qint64(-1)
                                 << qint64(TextColor);
    QTest::addRow("heavy inset") << TFont3D::f3dsHeavyInset << true << qint64(clBtnHighlight) << qint64(clBtnShadow)
                                 << qint64(TextColor);
    QTest::addRow("disabled: grey text") << TFont3D::f3dsNone << false << qint64(-1) << qint64(-1)
                                         << qint64(clGrayText);
    // Disabling changes two things in a heavy style: the text turns to clGrayText and its shadow
    // copy goes from clBtnShadow to clBtnText. The highlight copy stays as it was.
    QTest::addRow("disabled heavy raised: shadow in button text")
        << TFont3D::f3dsHeavyRaised << false << qint64(clBtnText) << qint64(clBtnHighlight) << qint64(clGrayText);
    QTest::addRow("disabled heavy inset: shadow in button text")
        << TFont3D::f3dsHeavyInset << false << qint64(clBtnHighlight) << qint64(clBtnText) << qint64(clGrayText);
    // A light style has no shadow copy, so only the colour of the text itself changes.
    QTest::addRow("disabled light raised")
        << TFont3D::f3dsLightRaised << false << qint64(-1) << qint64(clBtnHighlight) << qint64(clGrayText);
}

void Label3DTest::font3DImages() {
    QFETCH(TFont3D, style);
    QFETCH(bool, enabled);
    QFETCH(qint64, downRight);
    QFETCH(qint64, upLeft);
    QFETCH(qint64, main);

    Scene scene;
    TLabel3D& label = *scene.label;
    label.resize(80, 30);
    // ShowAccelChar is on in a new label, so && comes out as a single & and no letter is
    // underlined.
    label.SetCaption(QStringLiteral("Wg&&Kj"));
    const QRgb background = Rgb(LabelFill);
    // Taken before the style and the enabled state are set, so it holds the bare shape of the
    // text; only that shape is used below, not its colour.
    const QImage plain = Render(label);

    label.SetFont3D(style);
    label.setEnabled(enabled);
    const QImage actual = Render(label);

    // Compose the expected image from the plain text's shape: the copies first, the text last.
    QImage expected(plain.size(), QImage::Format_RGB32);
    expected.fill(background);
    const auto stamp = [&](int dx, int dy, qint64 color) {
        if (color < 0) {
            return;
        }
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                // A shifted pixel may fall outside the image, and setPixel must not be called with
                // such a position.
                if (plain.pixel(x, y) != background && expected.rect().contains(x + dx, y + dy)) {
                    expected.setPixel(x + dx, y + dy, Rgb(static_cast<TColor>(color)));
                }
            }
        }
    };
    // Where the two copies overlap, the one stamped later wins, so up-left lies over down-right
    // and the text lies over both.
    stamp(1, 1, downRight);
    stamp(-1, -1, upLeft);
    stamp(0, 0, main);
    // Ink in row 2 or below leaves room for the copy that moves up by one, and also proves that
    // there is text at all, since TopInkRow gives -1 without any.
    QVERIFY(TopInkRow(plain, background) > 1);
    QCOMPARE(actual, expected);
}

// Each row pairs two settings of caption and ShowAccelChar that must give the same picture.
void Label3DTest::mnemonics_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("showAccelChar");
    QTest::addColumn<QString>("sameAsCaption");
    QTest::addColumn<bool>("sameAsShowAccelChar");

    QTest::addRow("&& draws one &") << QStringLiteral("A&&B") << true << QStringLiteral("A&B") << false;
    QTest::addRow("without ShowAccelChar && stays two")
        << QStringLiteral("A&&B") << false << QStringLiteral("A&&B") << false;
}

void Label3DTest::mnemonics() {
    QFETCH(QString, caption);
    QFETCH(bool, showAccelChar);
    QFETCH(QString, sameAsCaption);
    QFETCH(bool, sameAsShowAccelChar);

    Scene scene;
    TLabel3D& label = *scene.label;
    label.resize(80, 20);
    label.SetCaption(caption);
    label.SetShowAccelChar(showAccelChar);
    const QImage image = Render(label);
    label.SetCaption(sameAsCaption);
    label.SetShowAccelChar(sameAsShowAccelChar);
    QCOMPARE(image, Render(label));

    // "&x" draws x underlined and no "&": only rows below the baseline differ from plain "x".
    label.SetShowAccelChar(true);
    // With left alignment the letters start at the same column in both renders, so the underline
    // is the only thing that may differ.
    label.SetAlignment(TAlignment::taLeftJustify);
    label.SetCaption(QStringLiteral("&Hx"));
    const QImage marked = Render(label);
    label.SetCaption(QStringLiteral("Hx"));
    const QImage plain = Render(label);
    // The top of the line plus the ascent is the first row below the baseline. Both captions are
    // one line high, so the value holds for both images.
    const int baseline = label.TextRect().Top + QFontMetrics(TestFont()).ascent();
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (marked.pixel(x, y) != plain.pixel(x, y)) {
                ++differing;
                QVERIFY2(y >= baseline, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }
    // Without this check a label that draws no underline would pass, because the loop above would
    // find nothing to object to.
    QVERIFY(differing > 0);
}

void Label3DTest::mouseEvents() {
    auto* recorder = new PressRecorder;
    QWidget window;
    window.resize(200, 100);
    // From here on window owns the recorder and deletes it, and the label with it, when the slot
    // ends.
    recorder->setParent(&window);
    recorder->setGeometry(0, 0, 200, 100);
    auto* label = new TLabel3D(recorder);
    label->SetAutoSize(false);
    label->setGeometry(10, 10, 65, 17);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Unassigned: the parent sees the press.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    // With no handler assigned the label leaves the press unaccepted, so Qt passes it on to the
    // recorder, its parent.
    QCOMPARE(recorder->Presses, 1);
    // Pairs each press with a release, so that no button counts as held when the next press is
    // sent.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));

    // Assigned: the handler gets it, with the label as sender and label coordinates.
    QObject* sender = nullptr;
    QPoint at;
    // The handler keeps references to sender and at, which is fine because the press it waits for
    // is sent while both are still in scope.
    label->OnMouseDown = [&](QObject* s, QMouseEvent* e) {
        sender = s;
        at = e->position().toPoint();
    };
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(7, 3));
    // Still 1: an assigned handler keeps the press from reaching the parent.
    QCOMPARE(recorder->Presses, 1);
    QCOMPARE(sender, label);
    QCOMPARE(at, QPoint(7, 3));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(7, 3));
}

// Supplies main() with a QApplication, which widgets need. The include after it brings in the
// generated code for Q_OBJECT, as this class is defined in a source file and not in a header.
QTEST_MAIN(Label3DTest)
#include "tst_label3d.moc"
