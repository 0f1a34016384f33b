/*
 * Checks the conversion between TColor values and QColor in both directions, for plain RGB values
 * and for scheme colours taken from the application's palette. Each test runs under a palette
 * built by DistinctPalette, and the expected scheme colours are read from another copy of that
 * palette, so a wrong role or colour group gives a mismatch. The palette is shared by the whole
 * application, so it is saved before and put back after each test.
 */
#include <QApplication>
#include <QPalette>
#include <QTest>

#include "platform/colors.h"

using namespace velmora::engine;
using velmora::platform::FromQColor;
using velmora::platform::ResolveColor;

class ColorsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rgbValues_data();
    void rgbValues();
    void schemeColors_data();
    void schemeColors();
    void fromQColorDropsAlpha();
    void darkShadowStandsApartFromTheCaptions_data();
    void darkShadowStandsApartFromTheCaptions();

private:
    QPalette Saved;
};

namespace {

// Every role gets a colour of its own so that a wrong role shows.
QPalette DistinctPalette() {
    // Blue is role * 7 and red grows by 9 per role, so role 0 is (10, 245, 0) and role 1 is (19,
    // 236, 7). The disabled group swaps red and green, (245, 10, 0) for role 0, so taking a colour
    // from the wrong group shows as well.
    QPalette palette;
    int shade = 10;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Active, colorRole, QColor(shade, 255 - shade, role * 7));
        palette.setColor(QPalette::Inactive, colorRole, QColor(shade, 255 - shade, role * 7));
        palette.setColor(QPalette::Disabled, colorRole, QColor(255 - shade, shade, role * 7));
        shade += 9;
    }
    return palette;
}

} // namespace

void ColorsTest::init() {
    // Qt Test calls init before each data row and cleanup after it, even when the row fails, so a
    // palette set inside a test does not reach the next one.
    Saved = QApplication::palette();
    QApplication::setPalette(DistinctPalette());
}

void ColorsTest::cleanup() {
    QApplication::setPalette(Saved);
}

void ColorsTest::rgbValues_data() {
    QTest::addColumn<TColor>("value");
    QTest::addColumn<QColor>("expected");

    QTest::addRow("red sits in the low byte") << clRed << QColor(255, 0, 0);
    QTest::addRow("blue sits in the third byte") << clBlue << QColor(0, 0, 255);
    QTest::addRow("green in the middle") << clLime << QColor(0, 255, 0);
    // Three different bytes catch a swapped order: the low byte 0x56 is red, 0x34 is green and
    // 0x12 is blue.
    QTest::addRow("mixed bytes 0x00123456") << TColor{0x00123456u} << QColor(0x56, 0x34, 0x12);
    QTest::addRow("black is an RGB value") << clBlack << QColor(0, 0, 0);
    QTest::addRow("white is an RGB value") << clWhite << QColor(255, 255, 255);
}

void ColorsTest::rgbValues() {
    QFETCH(TColor, value);
    QFETCH(QColor, expected);
    QCOMPARE(ResolveColor(value), expected);
    // The way back works for these rows because their colours are opaque; alpha would be lost.
    QCOMPARE(FromQColor(expected), value);
}

void ColorsTest::schemeColors_data() {
    QTest::addColumn<TColor>("value");
    QTest::addColumn<QColor>("expected");

    // Built afresh rather than read from the application, because Qt Test runs a data function
    // before init has installed the palette.
    const QPalette p = DistinctPalette();
    QTest::addRow("button face") << clBtnFace << p.color(QPalette::Active, QPalette::Button);
    QTest::addRow("button shadow") << clBtnShadow << p.color(QPalette::Active, QPalette::Dark);
    QTest::addRow("button highlight") << clBtnHighlight << p.color(QPalette::Active, QPalette::Light);
    QTest::addRow("button text") << clBtnText << p.color(QPalette::Active, QPalette::ButtonText);
    QTest::addRow("grey text is disabled text") << clGrayText << p.color(QPalette::Disabled, QPalette::WindowText);
    QTest::addRow("window text") << clWindowText << p.color(QPalette::Active, QPalette::WindowText);
    QTest::addRow("window is the base colour") << clWindow << p.color(QPalette::Active, QPalette::Base);
    QTest::addRow("window frame is the dark frame") << clWindowFrame << p.color(QPalette::Active, QPalette::Shadow);
    QTest::addRow("3D dark shadow") << cl3DDkShadow << p.color(QPalette::Active, QPalette::Shadow);
    QTest::addRow("info background") << clInfoBk << p.color(QPalette::Active, QPalette::ToolTipBase);
    QTest::addRow("caption text has no role: white") << clCaptionText << QColor(255, 255, 255);
    QTest::addRow("active caption has no role: navy") << clActiveCaption << QColor(0, 0, 128);
    QTest::addRow("unknown index is black") << TColor{0x80000019u} << QColor(0, 0, 0);
    QTest::addRow("far unknown index is black") << TColor{0x800000FFu} << QColor(0, 0, 0);
}

void ColorsTest::schemeColors() {
    QFETCH(TColor, value);
    QFETCH(QColor, expected);
    QCOMPARE(ResolveColor(value), expected);
}

void ColorsTest::fromQColorDropsAlpha() {
    QCOMPARE(FromQColor(QColor(1, 2, 3, 40)), RgbColor(1, 2, 3));
    // A colour held as hue, saturation and value has to be converted to RGB first; hue 0 at full
    // strength is pure red.
    QCOMPARE(FromQColor(QColor::fromHsv(0, 255, 255)), clRed);
}

void ColorsTest::darkShadowStandsApartFromTheCaptions_data() {
    QTest::addColumn<QColor>("shadow");
    QTest::addColumn<QColor>("expected");
    QTest::addRow("Fusion's mid grey is the inactive caption's: classic black")
        << QColor(118, 118, 118) << QColor(0, 0, 0);
    // The shadow need not equal the caption to be replaced: the navy caption is (0, 0, 128), and
    // 120 in blue is already too close.
    QTest::addRow("the active caption's navy: classic black") << QColor(0, 0, 120) << QColor(0, 0, 0);
    QTest::addRow("a dark shadow of the desktop's own is kept") << QColor(30, 30, 30) << QColor(30, 30, 30);
    QTest::addRow("a light one that stands apart is kept too") << QColor(220, 200, 160) << QColor(220, 200, 160);
}

void ColorsTest::darkShadowStandsApartFromTheCaptions() {
    QFETCH(QColor, shadow);
    QFETCH(QColor, expected);
    QPalette palette = DistinctPalette();
    palette.setColor(QPalette::Active, QPalette::Shadow, shadow);
    QApplication::setPalette(palette);
    QCOMPARE(ResolveColor(cl3DDkShadow), expected);
    // The window frame shares the role but not the rule.
    QCOMPARE(ResolveColor(clWindowFrame), shadow);
}

QTEST_MAIN(ColorsTest)
#include "tst_colors.moc"
