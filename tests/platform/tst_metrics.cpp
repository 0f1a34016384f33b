/*
 * Checks the form font, the caption height and the screen sizes against the running desktop.
 * Expected values are taken from Qt where it can supply them, so the tests hold on different
 * machines.
 */
#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QTest>

#include "platform/metrics.h"

using namespace velmora::platform;

class MetricsTest : public QObject {
    Q_OBJECT

private slots:
    void formFontIsElevenPixelsOfAnInstalledFamily();
    void captionHeightIsSane();
    void screenSizeIsThePrimaryScreen();
    void largestScreenSizeCoversEveryScreen();
};

void MetricsTest::formFontIsElevenPixelsOfAnInstalledFamily() {
    const QFont font = FormFont();
    QCOMPARE(font.pixelSize(), 11);
    if (QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))) {
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
    } else {
        // Without that family the name must be the system font's, not a name that is not
        // installed.
        QCOMPARE(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }
}

void MetricsTest::captionHeightIsSane() {
    const int height = CaptionHeight();
    // The height depends on the desktop, so only a plausible range is checked.
    QVERIFY2(height >= 12 && height <= 64, qPrintable(QString::number(height)));
}

void MetricsTest::screenSizeIsThePrimaryScreen() {
    QVERIFY(QGuiApplication::primaryScreen() != nullptr);
    QCOMPARE(ScreenSize(), QGuiApplication::primaryScreen()->geometry().size());
}

void MetricsTest::largestScreenSizeCoversEveryScreen() {
    const QSize largest = LargestScreenSize();
    QSize expected;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Width and height grow separately: screens of 1920x1080 and 1080x1920 give 1920x1920, a
        // size that neither screen has.
        expected = expected.expandedTo(screen->geometry().size());
    }
    QCOMPARE(largest, expected);
    QVERIFY(largest.width() >= ScreenSize().width() && largest.height() >= ScreenSize().height());
}

QTEST_MAIN(MetricsTest)
#include "tst_metrics.moc"
