#include <QIcon>
#include <QImage>
#include <QTest>

#include "app/app_icon.h"

class AppIconTest : public QObject {
    Q_OBJECT

private slots:
    void iconHasEverySize();
    void faceIsRoundAndOpaque_data();
    void faceIsRoundAndOpaque();
    void smallSizesStayOnWholePixels_data();
    void smallSizesStayOnWholePixels();
};

void AppIconTest::iconHasEverySize() {
    const QIcon icon = velmora::VelmoraIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : velmora::VelmoraIconSizes()) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
    QVERIFY(velmora::VelmoraIconSizes().contains(32)); // the About box's picture
}

void AppIconTest::faceIsRoundAndOpaque_data() {
    QTest::addColumn<int>("size");
    for (int size : velmora::VelmoraIconSizes()) {
        QTest::addRow("%d px", size) << size;
    }
}

void AppIconTest::faceIsRoundAndOpaque() {
    QFETCH(int, size);
    const QImage image = velmora::RenderVelmoraIcon(size);
    QCOMPARE(image.size(), QSize(size, size));
    const int last = size - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    }
    // The rim is opaque all around: middle of each edge of the disc, and the centre.
    const int mid = size / 2;
    const int inset = size / 8;
    for (QPoint p : {QPoint(mid, inset), QPoint(mid, last - inset), QPoint(inset, mid), QPoint(last - inset, mid),
                     QPoint(mid, mid)}) {
        QCOMPARE(qAlpha(image.pixel(p)), 255);
    }
}

void AppIconTest::smallSizesStayOnWholePixels_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32}) {
        QTest::addRow("%d px", size) << size;
    }
}

// Around the centre of a small icon every pixel is either the white face or the hands' ink: no
// half-covered pixel blurs the hands.
void AppIconTest::smallSizesStayOnWholePixels() {
    QFETCH(int, size);
    const QImage image = velmora::RenderVelmoraIcon(size);
    const int c = size / 2;
    const int reach = size / 5;
    const QRgb white = qRgb(255, 255, 255);
    const QRgb ink = image.pixel(c - 1, c - 1); // where the hands meet
    QVERIFY(qGray(ink) < 64);
    int inkPixels = 0;
    for (int y = c - reach; y < c + reach; ++y) {
        for (int x = c - reach; x < c + reach; ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY2(pixel == white || pixel == ink, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            inkPixels += pixel == ink;
        }
    }
    // Both hands leave the centre: up for the minutes, right for the hours.
    QCOMPARE(image.pixel(c - 1, c - 3), ink);
    QCOMPARE(image.pixel(c, c - 3), ink);
    QCOMPARE(image.pixel(c + 2, c - 1), ink);
    QCOMPARE(image.pixel(c + 2, c), ink);
    QCOMPARE(image.pixel(c - 3, c - 3), white);
    QVERIFY(inkPixels >= 8);
}

QTEST_MAIN(AppIconTest)
#include "tst_app_icon.moc"
