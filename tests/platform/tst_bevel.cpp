#include <climits>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "platform/bevel.h"

using velmora::engine::RgbColor;
using velmora::engine::TColor;
using velmora::platform::PaintBevelFrame;
using velmora::platform::WinRect;

Q_DECLARE_METATYPE(WinRect)

namespace {

constexpr TColor Top = RgbColor(255, 0, 0);
constexpr TColor Bottom = RgbColor(0, 0, 255);
const QColor Background(0, 255, 0);
const QColor TopPixel(255, 0, 0);
const QColor BottomPixel(0, 0, 255);

// Where the rings do not cross over, the frame can be described per pixel: a pixel at ring depth
// k (its distance to the nearest edge) belongs to ring k when k < width, and takes the bottom
// colour when it lies on that ring's right column or bottom row, the top colour otherwise.
QImage ExpectedFrame(QSize size, const WinRect& rect, int width) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Background);
    const int r = rect.Right - 1;
    const int b = rect.Bottom - 1;
    for (int y = rect.Top; y <= b; ++y) {
        for (int x = rect.Left; x <= r; ++x) {
            const int k = std::min({x - rect.Left, y - rect.Top, r - x, b - y});
            if (k >= width) {
                continue;
            }
            const bool onBottomEdge = x == r - k || y == b - k;
            image.setPixelColor(x, y, onBottomEdge ? BottomPixel : TopPixel);
        }
    }
    return image;
}

QImage Render(QSize size, WinRect& rect, int width, bool hostilePainter) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    if (hostilePainter) {
        // A painter as a widget might hand over: smoothing on, a wide pen, an origin moved by
        // whole pixels (undone by the rectangle below).
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 3));
        painter.translate(2, 3);
        rect.Left -= 2;
        rect.Right -= 2;
        rect.Top -= 3;
        rect.Bottom -= 3;
    }
    PaintBevelFrame(painter, rect, Top, Bottom, width);
    if (hostilePainter) {
        rect.Left += 2;
        rect.Right += 2;
        rect.Top += 3;
        rect.Bottom += 3;
    }
    return image;
}

QString FirstDifference(const QImage& actual, const QImage& expected) {
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixelColor(x, y).name(), expected.pixelColor(x, y).name());
            }
        }
    }
    return {};
}

} // namespace

class BevelTest : public QObject {
    Q_OBJECT

private slots:
    void framePixels_data();
    void framePixels();
    void cornerPixels();
    void everyFittingFrameWalked();
    void hugeWidthEndsAndClamps();
};

void BevelTest::framePixels_data() {
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<WinRect>("rect");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("hostilePainter");
    QTest::addColumn<WinRect>("shrunk");

    QTest::addRow("width 0 draws nothing") << QSize(10, 8) << WinRect{1, 1, 9, 7} << 0 << false << WinRect{1, 1, 9, 7};
    QTest::addRow("negative width draws nothing")
        << QSize(10, 8) << WinRect{1, 1, 9, 7} << -3 << false << WinRect{1, 1, 9, 7};
    QTest::addRow("width 1 at the origin") << QSize(10, 8) << WinRect{0, 0, 10, 8} << 1 << false << WinRect{1, 1, 9, 7};
    QTest::addRow("width 1 inside the canvas")
        << QSize(12, 10) << WinRect{2, 3, 9, 8} << 1 << false << WinRect{3, 4, 8, 7};
    QTest::addRow("width 2 nested rings") << QSize(12, 10) << WinRect{1, 1, 11, 9} << 2 << false << WinRect{3, 3, 9, 7};
    QTest::addRow("label 65x17 bevel width 2 leaves 61x13")
        << QSize(65, 17) << WinRect{0, 0, 65, 17} << 2 << false << WinRect{2, 2, 63, 15};
    QTest::addRow("width 4 closing on a one-pixel core")
        << QSize(7, 7) << WinRect{0, 0, 7, 7} << 4 << false << WinRect{4, 4, 3, 3};
    QTest::addRow("single pixel takes the bottom colour")
        << QSize(3, 3) << WinRect{1, 1, 2, 2} << 1 << false << WinRect{2, 2, 1, 1};
    QTest::addRow("one-row rectangle is all bottom colour")
        << QSize(8, 3) << WinRect{1, 1, 7, 2} << 1 << false << WinRect{2, 2, 6, 1};
    QTest::addRow("one-column rectangle is all bottom colour")
        << QSize(3, 8) << WinRect{1, 1, 2, 7} << 1 << false << WinRect{2, 2, 1, 6};
    QTest::addRow("smoothing, wide pen and moved origin change nothing")
        << QSize(20, 14) << WinRect{1, 2, 18, 13} << 2 << true << WinRect{3, 4, 16, 11};
}

void BevelTest::framePixels() {
    QFETCH(QSize, canvas);
    QFETCH(WinRect, rect);
    QFETCH(int, width);
    QFETCH(bool, hostilePainter);
    QFETCH(WinRect, shrunk);

    const QImage expected = ExpectedFrame(canvas, rect, width);
    WinRect drawn = rect;
    const QImage actual = Render(canvas, drawn, width, hostilePainter);

    QCOMPARE(FirstDifference(actual, expected), QString());
    QVERIFY(drawn == shrunk);
}

// Every frame of widths 1 to 5 whose rings fit (drawn by Qt's shaded panel) and the smallest ones
// that do not (drawn ring by ring), against the per-pixel model, plain and with a hostile painter.
void BevelTest::everyFittingFrameWalked() {
    for (int width = 1; width <= 5; ++width) {
        for (int w = 2 * width - 1; w <= 2 * width + 4; ++w) {
            for (int h = 2 * width - 1; h <= 2 * width + 4; ++h) {
                // The model describes crossed-over rings only as far as they do not cross.
                if (std::min(w, h) < 2 * width && std::min(w, h) % 2 == 0) {
                    continue;
                }
                for (const bool hostile : {false, true}) {
                    const WinRect rect{2, 1, 2 + w, 1 + h};
                    WinRect drawn = rect;
                    const QImage actual = Render(QSize(w + 4, h + 3), drawn, width, hostile);
                    const QString difference = FirstDifference(actual, ExpectedFrame(QSize(w + 4, h + 3), rect, width));
                    QVERIFY2(difference.isEmpty(),
                             qPrintable(QStringLiteral("width %1, %2 x %3%4: %5")
                                            .arg(width)
                                            .arg(w)
                                            .arg(h)
                                            .arg(hostile ? QStringLiteral(", hostile") : QString())
                                            .arg(difference)));
                    QVERIFY(drawn == (WinRect{2 + width, 1 + width, 2 + w - width, 1 + h - width}));
                }
            }
        }
    }
}

// The corners spelled out, so that the per-pixel model above cannot hide a shared mistake.
void BevelTest::cornerPixels() {
    WinRect rect{0, 0, 6, 5};
    const QImage image = Render(QSize(6, 5), rect, 1, false);
    QCOMPARE(image.pixelColor(0, 0), TopPixel);    // top-left
    QCOMPARE(image.pixelColor(5, 0), BottomPixel); // top-right
    QCOMPARE(image.pixelColor(0, 4), BottomPixel); // bottom-left
    QCOMPARE(image.pixelColor(5, 4), BottomPixel); // bottom-right
    QCOMPARE(image.pixelColor(4, 0), TopPixel);    // top row before the corner
    QCOMPARE(image.pixelColor(0, 3), TopPixel);    // left column above the corner
    QCOMPARE(image.pixelColor(2, 2), Background);  // inside untouched
}

void BevelTest::hugeWidthEndsAndClamps() {
    WinRect rect{0, 0, 65, 17};
    QImage image(65, 17, QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    PaintBevelFrame(painter, rect, Top, Bottom, INT_MAX);
    QVERIFY(rect == (WinRect{INT_MAX, INT_MAX, 65 - INT_MAX, 17 - INT_MAX}));
    // A further frame on the rectangle turned inside out (a label's inner bevel after a huge
    // border) stays within the integer range and paints nothing inside the image.
    const QImage before = image.copy();
    PaintBevelFrame(painter, rect, Top, Bottom, 1);
    QVERIFY(rect == (WinRect{INT_MAX, INT_MAX, 64 - INT_MAX, 16 - INT_MAX}));
    painter.end();
    QCOMPARE(image, before);
}

QTEST_MAIN(BevelTest)
#include "tst_bevel.moc"
