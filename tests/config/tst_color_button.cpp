// The colour button, its pop-up palette and the More button: pixels of the rendered controls,
// real mouse and keyboard input, pop-up placement and the colour dialog path.

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "config/popup_color_box.h"
#include "config/win95_button.h"
#include "config/win95_color_button.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/metrics.h"

using namespace velmora;
using engine::TColor;

namespace {

// Takes scheme colours such as clBtnFace and plain values such as OddColor alike, so a table can
// mix both. Scheme colours follow the palette installed in initTestCase.
QColor C(TColor c) {
    return platform::ResolveColor(c);
}

// Works channel by channel: the test face (200, 196, 188) becomes (55, 59, 67). The focus ring
// checks expect this value wherever a dot of the ring lies.
QColor Inverted(const QColor& c) {
    return {255 - c.red(), 255 - c.green(), 255 - c.blue()};
}

// QColor equality compares the colour model as well as the channels, so the pixel is brought to
// RGB before it meets an expected value. The point must lie inside the image.
QColor Pixel(const QImage& image, QPoint p) {
    return image.pixelColor(p).toRgb();
}

// Draws the widget with its children into an image of its own, in widget coordinates. The fixed
// pixel format drops alpha and lets two renderings be compared as whole images. The pixel
// positions in the tables hold at a device pixel ratio of 1, which the size checks in buttonFace
// and popUpPixels confirm.
QImage Render(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The headless platform can neither raise a window, grab the keyboard for a pop-up nor pass size
// hints on, and says so every time: its limits, not ours. Those notes are dropped, the rest passes.
QtMessageHandler PreviousHandler = nullptr;
// Drops a message only if its text matches one of the three exactly. The rest goes on to the
// handler that was installed before this one; releaseElsewherePicksNothing needs that, as its
// expected warnings must still reach QTest::ignoreMessage.
void DropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support grabbing the keyboard") ||
        message == QLatin1String("This plugin does not support raise()") ||
        message == QLatin1String("This plugin does not support propagateSizeHints()")) {
        return;
    }
    PreviousHandler(type, context, message);
}

// A colour that is none of the palette's and differs from every scheme colour of the test palette.
constexpr TColor OddColor = 0x00123456u;
// A TColor keeps red in the lowest byte, so this is red 0x99, green 0x66, blue 0x33. The three
// channels differ, so a drawing that swaps red and blue shows up in the swatch pixels.
constexpr TColor SwatchColor = 0x00336699u;

// The grid point at the middle of palette cell i.
QPoint CellCentre(int i) {
    // Cells are numbered down the columns, five to a column, with a pitch of 18 pixels from (4,
    // 4). Cell 7 is column 1, row 2: x = 4 + 18 + 8 = 30 and y = 4 + 36 + 8 = 48.
    return {4 + 18 * (i / 5) + 8, 4 + 18 * (i % 5) + 8};
}
// The custom cell's bevel starts at (58, 106); eight pixels further each way is its middle, as in
// CellCentre.
const QPoint CustomCentre(66, 114);
// The More button covers (3, 101) with 53 x 22 pixels, so its middle is 3 + 26 = 29 and 101 + 11 =
// 112.
const QPoint MoreCentre(29, 112);

// A window with a line edit (which takes the focus first) and a 41 x 25 colour button at (20, 20).
struct Host {
    // Owns Other and Button through the Qt parent link, and an open pop-up through Button. A test
    // that ends with the pop-up still open therefore frees it when its Host goes out of scope.
    QWidget Window;
    QLineEdit* Other = nullptr;
    TWin95ColorButton* Button = nullptr;
    int Changes = 0;
    int Clicks = 0;
    // Recorded inside the OnClick handler, because looking after the click could not tell whether
    // the pop-up existed before or after the handler ran.
    bool PopUpSeenByOnClick = false;

    // Builds and shows the window but does not wait for it: a test calls Ready before it sends
    // input or relies on focus. The handlers capture this, so a Host has to stay where it was
    // built.
    explicit Host(TColor color = engine::clWhite, QRect geometry = QRect(100, 100, 300, 300)) {
        Window.setGeometry(geometry);
        // Created before the button, so it comes first in the focus chain and the button starts
        // without focus. focusRectangle depends on that for its first picture.
        Other = new QLineEdit(&Window);
        Other->setGeometry(10, geometry.height() - 30, 80, 20);
        Button = new TWin95ColorButton(&Window);
        Button->setGeometry(20, 20, 41, 25);
        // The starting colour is set before OnColorChange is assigned, so it is not counted and
        // Changes starts at 0 whatever colour a test asks for.
        Button->SetColor(color);
        Button->OnColorChange = [this](QObject* sender) {
            // A failing QCOMPARE returns from the lambda at once, so a wrong sender fails the test
            // and also leaves the count where it was.
            QCOMPARE(sender, Button);
            ++Changes;
        };
        Button->OnClick = [this](QObject*) {
            ++Clicks;
            PopUpSeenByOnClick = Button->PopUp() != nullptr;
        };
        Window.show();
    }

    // False when the window does not become active in time. Tests wrap it in QVERIFY because
    // keyboard focus, and so the focus ring and the key tests, needs an active window.
    bool Ready() {
        Window.activateWindow();
        return QTest::qWaitForWindowActive(&Window);
    }

    // Mouse events are sent to the top-level window, so button coordinates are moved by the
    // button's position: the default (15, 12), inside the swatch, becomes (35, 32). Points outside
    // the button are allowed, and mouseTracking uses them.
    QPoint ButtonPoint(QPoint p = QPoint(15, 12)) const { return Button->mapTo(&Window, p); }

    // Clicks the colour button with the mouse; the new pop-up, or nullptr.
    TPopUpColorBox* Open() {
        // The press and the release both happen inside this call, so the pop-up is already there
        // when it returns and can be asked for directly.
        QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, {}, ButtonPoint());
        TPopUpColorBox* popUp = Button->PopUp();
        // The pop-up must be exposed before events are sent to its window handle. A timeout gives
        // nullptr as well, so one check in the caller covers both a pop-up that was not made and
        // one that did not appear.
        if (popUp != nullptr && !QTest::qWaitForWindowExposed(popUp)) {
            return nullptr;
        }
        return popUp;
    }
};

// A key typed while a pop-up is open goes where the keyboard is: the pop-up's focused control.
void PopUpKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // With no widget given, QTest picks the receiver itself and prefers the focused control of the
    // active pop-up. The cast is needed because keyClick has overloads for widgets and for
    // windows, and a bare nullptr would be ambiguous.
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

void MoveTo(TPopUpColorBox* popUp, QPoint p) {
    QTest::mouseMove(popUp->windowHandle(), p);
}

// The move comes first because a press picks a cell only if that cell has been hovered, as
// clickBeforeAnyCellPicksNothing shows. The click may close the pop-up and schedule its deletion,
// so callers that look at it afterwards hold it in a QPointer.
void ClickAt(TPopUpColorBox* popUp, QPoint p) {
    MoveTo(popUp, p);
    QTest::mouseClick(popUp->windowHandle(), Qt::LeftButton, {}, p);
}

// Topmost row holding a pixel other than the face colour, between columns x0 and x1 and rows y0
// and y1, leaving out the rows in skip; -1 when there is none.
int FirstInkRow(const QImage& image, int x0, int x1, int y0, int y1, QList<int> skip = {}) {
    // The comparison is exact, so even a faint smoothed edge of a letter counts as ink. Two rows
    // are comparable only when both images were drawn with the same font.
    const QColor face = C(engine::clBtnFace);
    // Both limits are inclusive and must lie inside the image. Rows are scanned from the top, so
    // the first differing pixel already gives the answer.
    for (int y = y0; y <= y1; ++y) {
        if (skip.contains(y)) {
            continue;
        }
        for (int x = x0; x <= x1; ++x) {
            if (Pixel(image, {x, y}) != face) {
                return y;
            }
        }
    }
    return -1;
}

} // namespace

// QtTest runs the private slots in order: initTestCase once, then init and cleanup around every
// test and every row of its _data table. Tests share the F fields, which init clears and the fake
// colour dialog and the error sink fill. The widgets belong to a Host or are locals of the test,
// so no pop-up or window passes from one test to the next.
class ColorButtonTest : public QObject {
    Q_OBJECT

private:
    int FDialogCalls = 0;
    // What the pop-up last asked the fake dialog for; empty until the dialog has been called in
    // the current test.
    std::optional<ColorDialogRequest> FLastRequest;
    // What the fake dialog returns. Empty means cancelled, which is the state after init, so a
    // test has to set this only when the dialog is to be confirmed.
    std::optional<QColor> FDialogAnswer;
    // Runs while the fake dialog is "open", between the pop-up's request and the answer. A test
    // uses it to look at the pop-up in that state or to throw from within the dialog.
    std::function<void()> FDuringDialog;
    QStringList FErrors;
    // Qt's settings files of this test go here, never to the user's.
    QTemporaryDir FConfigHome;

private slots:
    void initTestCase() {
        QVERIFY(FConfigHome.isValid());
        // On Unix Qt takes the user's settings directory from this variable. It has to be set
        // before a test touches QSettings, since systemColorDialogCustomColors looks in this
        // directory for the files Qt does and does not write.
        qputenv("XDG_CONFIG_HOME", FConfigHome.path().toLocal8Bit());
        PreviousHandler = qInstallMessageHandler(DropPlatformNotes);
        // Distinct scheme colours, so that every ring of every frame can be told apart.
        QPalette colors = QApplication::palette();
        colors.setColor(QPalette::Button, QColor(200, 196, 188)); // clBtnFace
        colors.setColor(QPalette::Dark, QColor(120, 110, 100));   // clBtnShadow
        colors.setColor(QPalette::Light, QColor(250, 246, 240));  // clBtnHighlight
        colors.setColor(QPalette::Shadow, QColor(20, 30, 40));    // clWindowFrame
        colors.setColor(QPalette::WindowText, Qt::black);
        // The _data functions run after initTestCase, so the expected colours they compute with C
        // come from this palette, as do those drawn by the controls created later.
        QApplication::setPalette(colors);
    }

    // Runs before each data row as well as before each plain test, so counts such as FDialogCalls
    // always start at 0 and no hook or answer is carried over from an earlier row.
    void init() {
        FDialogCalls = 0;
        FLastRequest.reset();
        FDialogAnswer.reset();
        FDuringDialog = nullptr;
        FErrors.clear();
        // Never a real modal dialog in a test.
        TPopUpColorBox::SetColorDialog([this](const ColorDialogRequest& request) -> std::optional<QColor> {
            // The call and its request are recorded before the hook runs, so they can still be
            // checked when the hook throws.
            ++FDialogCalls;
            FLastRequest = request;
            if (FDuringDialog) {
                FDuringDialog();
            }
            return FDialogAnswer;
        });
        // Keeps just the second string, the message text; the first argument is ignored.
        platform::SetErrorSink(
            [this](const std::string&, const std::string& text) { FErrors << QString::fromStdString(text); });
    }

    void cleanup() {
        // Any pop-up left open is freed with its button; let deferred deletes run.
        QTest::qWait(0);
        // Removed after the wait, so an error raised during the deferred deletes still finds a
        // sink.
        platform::SetErrorSink(nullptr);
    }

    // The function installed in init captures this test object, so it is taken out while the
    // object still exists.
    void cleanupTestCase() { TPopUpColorBox::SetColorDialog({}); }

    // ---- Colour button face ------------------------------------------------------------------

    void buttonFace_data() {
        // Each row checks one pixel, so a failure names the part that moved. Edges are checked in
        // pairs, the last pixel of a part and the first one beyond it, which catches a part that
        // is one pixel too large as well as one too small.
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("expected");

        const QColor face = C(engine::clBtnFace);
        const QColor shadow = C(engine::clBtnShadow);
        const QColor light = C(engine::clBtnHighlight);
        const QColor frame = C(engine::clWindowFrame);
        const QColor swatch = C(SwatchColor);
        const QColor black(Qt::black);

        // Unpressed 41 x 25: outline x 5-26, y 5-18; colour x 6-25, y 6-17; separator x 29/30;
        // arrow rows y 11, 12, 13 of 5, 3, 1 pixels centred on x 34.
        QTest::addRow("up: outer bevel top-left") << false << QPoint(0, 0) << light;
        // The top-right and bottom-left corners belong to the dark bottom and right edges, not to
        // the light ones. Drawing the edges in the other order would turn these two pixels light.
        QTest::addRow("up: outer bevel top-right corner") << false << QPoint(40, 0) << frame;
        QTest::addRow("up: outer bevel bottom-left corner") << false << QPoint(0, 24) << frame;
        QTest::addRow("up: inner bevel top") << false << QPoint(10, 1) << face;
        QTest::addRow("up: inner bevel right") << false << QPoint(39, 10) << shadow;
        QTest::addRow("up: inner bevel bottom") << false << QPoint(10, 23) << shadow;
        QTest::addRow("up: outline top-left") << false << QPoint(5, 5) << black;
        QTest::addRow("up: outline top-right") << false << QPoint(26, 5) << black;
        QTest::addRow("up: outline bottom-left") << false << QPoint(5, 18) << black;
        QTest::addRow("up: outline bottom-right") << false << QPoint(26, 18) << black;
        QTest::addRow("up: left of outline") << false << QPoint(4, 10) << face;
        QTest::addRow("up: below outline") << false << QPoint(10, 19) << face;
        QTest::addRow("up: right of outline") << false << QPoint(27, 10) << face;
        QTest::addRow("up: colour first pixel") << false << QPoint(6, 6) << swatch;
        QTest::addRow("up: colour last pixel") << false << QPoint(25, 17) << swatch;
        QTest::addRow("up: separator shadow top") << false << QPoint(29, 5) << shadow;
        QTest::addRow("up: separator shadow bottom") << false << QPoint(29, 18) << shadow;
        QTest::addRow("up: separator highlight top") << false << QPoint(30, 5) << light;
        QTest::addRow("up: separator highlight bottom") << false << QPoint(30, 18) << light;
        QTest::addRow("up: separator ends above row 19") << false << QPoint(29, 19) << face;
        QTest::addRow("up: separator starts below row 4") << false << QPoint(30, 4) << face;
        QTest::addRow("up: arrow row 11 left end") << false << QPoint(32, 11) << black;
        QTest::addRow("up: arrow row 11 right end") << false << QPoint(36, 11) << black;
        // The pixels next to each arrow row must be face, so a row drawn one pixel too wide fails
        // even though both of its ends are black.
        QTest::addRow("up: arrow row 11 before") << false << QPoint(31, 11) << face;
        QTest::addRow("up: arrow row 11 after") << false << QPoint(37, 11) << face;
        QTest::addRow("up: arrow row 12 left end") << false << QPoint(33, 12) << black;
        QTest::addRow("up: arrow row 12 right end") << false << QPoint(35, 12) << black;
        QTest::addRow("up: arrow row 12 before") << false << QPoint(32, 12) << face;
        QTest::addRow("up: arrow row 12 after") << false << QPoint(36, 12) << face;
        QTest::addRow("up: arrow tip") << false << QPoint(34, 13) << black;
        QTest::addRow("up: arrow tip is one pixel") << false << QPoint(33, 13) << face;
        QTest::addRow("up: nothing above the arrow") << false << QPoint(34, 10) << face;
        QTest::addRow("up: nothing below the arrow") << false << QPoint(34, 14) << face;

        // Pressed: sunken bevel; everything else one pixel right and down.
        QTest::addRow("down: outer bevel top-left") << true << QPoint(0, 0) << shadow;
        QTest::addRow("down: outer bevel top-right corner") << true << QPoint(40, 0) << light;
        QTest::addRow("down: outer bevel bottom") << true << QPoint(10, 24) << light;
        QTest::addRow("down: inner bevel top") << true << QPoint(10, 1) << frame;
        QTest::addRow("down: inner bevel right") << true << QPoint(39, 10) << face;
        // (5, 5) was the outline's corner and must be face again. A drawing that left the old
        // outline beneath the moved one would still pass the next two rows.
        QTest::addRow("down: old outline corner is face") << true << QPoint(5, 5) << face;
        QTest::addRow("down: outline top-left") << true << QPoint(6, 6) << black;
        QTest::addRow("down: outline bottom-right") << true << QPoint(27, 19) << black;
        QTest::addRow("down: colour first pixel") << true << QPoint(7, 7) << swatch;
        QTest::addRow("down: colour last pixel") << true << QPoint(26, 18) << swatch;
        QTest::addRow("down: separator shadow") << true << QPoint(30, 19) << shadow;
        QTest::addRow("down: separator highlight") << true << QPoint(31, 6) << light;
        // The arrow's centre moves from x 34 to 35 and its rows from 11-13 to 12-14. The top row
        // of five pixels now runs from 33 to 37 on row 12, and the tip is at (35, 14).
        QTest::addRow("down: arrow row 12 left end") << true << QPoint(33, 12) << black;
        QTest::addRow("down: arrow row 12 right end") << true << QPoint(37, 12) << black;
        QTest::addRow("down: arrow tip") << true << QPoint(35, 14) << black;
        QTest::addRow("down: middle row left end") << true << QPoint(34, 13) << black;
        QTest::addRow("down: middle row before") << true << QPoint(33, 13) << face;
        QTest::addRow("down: nothing above the arrow") << true << QPoint(35, 11) << face;
    }

    void buttonFace() {
        QFETCH(bool, pressed);
        QFETCH(QPoint, point);
        QFETCH(QColor, expected);

        Host host(SwatchColor);
        QVERIFY(host.Ready());
        if (pressed) {
            // Only the press is sent, so the button is still held down when it is rendered.
            QTest::mousePress(host.Window.windowHandle(), Qt::LeftButton, {}, host.ButtonPoint());
            QVERIFY(host.Button->IsDown());
        }
        const QImage image = Render(host.Button);
        // Checked before the pixel, since a picture of another size would put every point of the
        // table on the wrong spot.
        QCOMPARE(image.size(), QSize(41, 25));
        QCOMPARE(Pixel(image, point), expected);
        if (pressed) {
            // Released at (290, 5), well away from the button, which covers (20, 20) to (60, 44).
            // That ends the press without a click, so no pop-up opens and no mouse button stays
            // down for the next row.
            QTest::mouseRelease(host.Window.windowHandle(), Qt::LeftButton, {}, QPoint(290, 5));
        }
    }

    void focusRectangle() {
        Host host(SwatchColor);
        QVERIFY(host.Ready());
        const QColor face = C(engine::clBtnFace);
        QVERIFY(!host.Button->hasFocus());
        QImage image = Render(host.Button);
        // The picture without focus comes first, to show that the inverted pixels below come from
        // the focus and not from the face.
        QCOMPARE(Pixel(image, {2, 2}), face);

        host.Button->setFocus();
        QVERIFY(host.Button->hasFocus());
        image = Render(host.Button);
        // Dotted ring (2, 2)-(37, 21): every other pixel inverted, starting at the corner.
        QCOMPARE(Pixel(image, {2, 2}), Inverted(face));
        QCOMPARE(Pixel(image, {3, 2}), face);
        QCOMPARE(Pixel(image, {4, 2}), Inverted(face));
        QCOMPARE(Pixel(image, {2, 4}), Inverted(face));
        QCOMPARE(Pixel(image, {37, 21}), Inverted(face));
        // The dots lie where x + y is even. (38, 22) and (3, 3) are even as well, so these two
        // checks would fail if the ring were one pixel larger or two pixels thick.
        QCOMPARE(Pixel(image, {38, 22}), face);
        QCOMPARE(Pixel(image, {3, 3}), face);

        // Space held: pressed, and the ring moves with the face.
        QTest::keyPress(host.Button, Qt::Key_Space);
        QVERIFY(host.Button->IsDown());
        image = Render(host.Button);
        QCOMPARE(Pixel(image, {3, 3}), Inverted(face));
        QCOMPARE(Pixel(image, {2, 2}), face);
        // The ring now runs from (3, 3) to (38, 22), so the corner that was face before is
        // inverted and the old corner (2, 2) is face again.
        QCOMPARE(Pixel(image, {38, 22}), Inverted(face));
        // Space opens the pop-up when it is let go, not when it goes down; the pop-up left open
        // here is freed with host.
        QTest::keyRelease(host.Button, Qt::Key_Space);
        QVERIFY(host.Button->PopUp() != nullptr);
    }

    void disabledButton() {
        Host host(SwatchColor);
        QVERIFY(host.Ready());
        host.Button->setEnabled(false);
        const QImage image = Render(host.Button);
        // A disabled button loses its swatch: this point shows the swatch colour when the button
        // is enabled. The outline around it stays black.
        QCOMPARE(Pixel(image, {10, 10}), C(engine::clBtnFace));
        QCOMPARE(Pixel(image, {5, 5}), QColor(Qt::black));

        QTest::mouseClick(host.Window.windowHandle(), Qt::LeftButton, {}, host.ButtonPoint());
        QTest::keyClick(host.Button, Qt::Key_Space);
        QTest::keyClick(host.Button, Qt::Key_Return);
        QVERIFY(!host.Button->IsDown());
        QVERIFY(host.Button->PopUp() == nullptr);
        // PopUp tells what the button reports; searching the children also finds a pop-up that was
        // created but not reported.
        QVERIFY(host.Button->findChild<TPopUpColorBox*>() == nullptr);
        QCOMPARE(host.Clicks, 0);
    }

    // ---- Colour button behaviour -------------------------------------------------------------

    void setColorRaisesOnRealChange() {
        TWin95ColorButton button;
        // This button has no parent and is never shown, so the checks see the defaults it was
        // built with, before a layout or a caller has changed them.
        QCOMPARE(button.Color(), engine::clWhite);
        QCOMPARE(button.size(), QSize(46, 24));
        QCOMPARE(button.ButtonCaption(), QStringLiteral("&More..."));
        int changes = 0;
        button.OnColorChange = [&](QObject*) {
            QCOMPARE(button.Color(), engine::clRed); // raised after the value is stored
            ++changes;
        };
        button.SetColor(engine::clRed);
        QCOMPARE(changes, 1);
        // The same value again must not raise the event, so the count stays at 1.
        button.SetColor(engine::clRed);
        QCOMPARE(changes, 1);
    }

    void mouseTracking_data() {
        QTest::addColumn<QPoint>("moveTo"); // in button coordinates
        QTest::addColumn<bool>("down");
        QTest::addRow("inside") << QPoint(30, 10) << true;
        QTest::addRow("last column") << QPoint(40, 10) << true;
        QTest::addRow("one right of the button") << QPoint(41, 10) << false;
        QTest::addRow("left of the button") << QPoint(-1, 10) << false;
        QTest::addRow("above the button") << QPoint(10, -1) << false;
        // The button's last row is 24, so row 25 is just outside it and still counts as inside.
        // The right edge has no such extra pixel: column 40 is the last one in, and 41 is already
        // out.
        QTest::addRow("row just below still counts") << QPoint(10, 25) << true;
        QTest::addRow("two rows below") << QPoint(10, 26) << false;
    }

    void mouseTracking() {
        QFETCH(QPoint, moveTo);
        QFETCH(bool, down);
        Host host;
        QVERIFY(host.Ready());
        QWindow* window = host.Window.windowHandle();
        // The press alone gives the button the focus, starts tracking and shows it down. Until the
        // release, the face follows the pointer in and out.
        QTest::mousePress(window, Qt::LeftButton, {}, host.ButtonPoint());
        QVERIFY(host.Button->IsDown());
        QVERIFY(host.Button->IsTracking());
        QVERIFY(host.Button->hasFocus());
        QTest::mouseMove(window, host.ButtonPoint(moveTo));
        QCOMPARE(host.Button->IsDown(), down);
        // Moving back always ends in the down state, whether the first move left the button or
        // not: leaving it raises the face but does not end the tracking.
        QTest::mouseMove(window, host.ButtonPoint());
        QVERIFY(host.Button->IsDown());
        // Releasing outside: no click, the face comes back up, tracking ends.
        QTest::mouseRelease(window, Qt::LeftButton, {}, host.ButtonPoint(QPoint(10, 40)));
        QVERIFY(!host.Button->IsDown());
        QVERIFY(!host.Button->IsTracking());
        QVERIFY(host.Button->PopUp() == nullptr);
        QCOMPARE(host.Clicks, 0);
    }

    void clickOpensPopUp() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        // Set before the pop-up is opened, since the More button of the new pop-up takes its
        // caption from the colour button.
        host.Button->SetButtonCaption(QStringLiteral("&Other..."));
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        QVERIFY(!host.Button->IsDown());
        QVERIFY(!host.Button->IsTracking());
        QCOMPARE(host.Clicks, 1);
        QVERIFY(host.PopUpSeenByOnClick); // OnClick comes after the pop-up is there
        QCOMPARE(popUp->parent(), host.Button);
        QVERIFY(popUp->isVisible());
        // The width is 3 + 4 * 18 + 3 = 78: four columns of 18 pixels, from x 3 to 74, with three
        // pixels on either side.
        QCOMPARE(popUp->size(), QSize(78, 128));
        // 25 is the button's height, so the pop-up's top row follows directly after the button's
        // last one.
        QCOMPARE(popUp->pos(), host.Button->mapToGlobal(QPoint(0, 25))); // just below, left-aligned
        QCOMPARE(popUp->font().family(), platform::FormFont().family());

        TWin95Button* more = popUp->MoreButton();
        QVERIFY(more != nullptr);
        QCOMPARE(more->geometry(), QRect(3, 101, 53, 22));
        QCOMPARE(more->Caption(), QStringLiteral("&Other..."));
        QCOMPARE(QApplication::focusWidget(), more);

        // No mouse move has reached the pop-up yet, so no cell is hovered. The mark is separate
        // from that and starts on the cell of the current colour, here red in cell 1.
        QCOMPARE(popUp->HoverCell(), TPopUpColorBox::NoCell);
        QCOMPARE(popUp->MarkedCell(), 1);
        QVERIFY(!popUp->ShowCustomCell());
        QVERIFY(popUp->CloseOnDeactivate());
        QCOMPARE(popUp->CurrentColor(), engine::clRed);

        // Each click makes a new pop-up; the old one is freed when it closes.
        QPointer<TPopUpColorBox> first(popUp);
        PopUpKey(Qt::Key_Escape);
        QVERIFY(host.Button->PopUp() == nullptr);
        // The button forgets the pop-up at once, but the object itself goes with a deferred
        // delete, so this check has to let the event loop run.
        QTRY_VERIFY(first.isNull());
        TPopUpColorBox* second = host.Open();
        QVERIFY(second != nullptr);
        QCOMPARE(host.Clicks, 2);
    }

    void keyboardOpensPopUp() {
        Host host;
        QVERIFY(host.Ready());
        host.Button->setFocus();

        // Space held (the keyboard repeats it) shows the face pressed; its release opens.
        QTest::keyPress(host.Button, Qt::Key_Space);
        QVERIFY(host.Button->IsDown());
        // A held key arrives as release and press pairs with the auto-repeat flag, the last
        // argument. If the button took such a release for a real one, the pop-up would open at the
        // first repeat instead of when the user lets go.
        for (int i = 0; i < 3; ++i) {
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QApplication::sendEvent(host.Button, &up);
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QApplication::sendEvent(host.Button, &down);
        }
        QVERIFY(host.Button->IsDown());
        QVERIFY(host.Button->PopUp() == nullptr);
        QTest::keyRelease(host.Button, Qt::Key_Space);
        QVERIFY(!host.Button->IsDown());
        QVERIFY(host.Button->PopUp() != nullptr);
        QCOMPARE(host.Clicks, 1);
        PopUpKey(Qt::Key_Escape);
        QVERIFY(host.Button->PopUp() == nullptr);

        // Enter opens at once, the keypad's as well.
        host.Button->setFocus();
        // Just the press is sent: Enter acts when it goes down, unlike Space, which waits for the
        // release.
        QTest::keyPress(host.Button, Qt::Key_Return);
        QVERIFY(host.Button->PopUp() != nullptr);
        QCOMPARE(host.Clicks, 2);
        PopUpKey(Qt::Key_Escape);
        QVERIFY(host.Button->PopUp() == nullptr);
        host.Button->setFocus();
        // The keypad's key has its own code, Key_Enter rather than Key_Return, so it needs a check
        // of its own.
        QTest::keyPress(host.Button, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(host.Button->PopUp() != nullptr);
        QCOMPARE(host.Clicks, 3);
    }

    void rightButtonDoesNothing() {
        Host host;
        QVERIFY(host.Ready());
        QTest::mouseClick(host.Window.windowHandle(), Qt::RightButton, {}, host.ButtonPoint());
        QVERIFY(!host.Button->IsDown());
        QVERIFY(host.Button->PopUp() == nullptr);
    }

    // ---- Placement ---------------------------------------------------------------------------

    void palettePosition_data() {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 800, 600);

        // With room on all sides the pop-up's corner is the button's left edge and top plus
        // height: (100, 100 + 25).
        QTest::addRow("room everywhere: below, left-aligned") << QRect(100, 100, 41, 25) << screen << QPoint(100, 125);
        // Below the button it would end at 555 + 25 + 128 = 708, past 600, so it goes above: 555 -
        // 128 = 427.
        QTest::addRow("20 pixels above the bottom: above") << QRect(100, 555, 41, 25) << screen << QPoint(100, 427);
        // The fit is measured from the button's row 23, not from its bottom: 449 + 23 + 128 = 600
        // still fits. The pop-up is then placed at 449 + 25 = 474 all the same. One pixel lower
        // the sum is 601 and it goes above, to 450 - 128 = 322.
        QTest::addRow("bottom test uses button row H-2: fits") << QRect(100, 449, 41, 25) << screen << QPoint(100, 474);
        QTest::addRow("bottom test uses button row H-2: one lower is low")
            << QRect(100, 450, 41, 25) << screen << QPoint(100, 322);
        // Flush right means the screen width less the pop-up's: 800 - 78 = 722.
        QTest::addRow("right edge: flush right") << QRect(750, 100, 41, 25) << screen << QPoint(722, 125);
        // The width is measured from the button's column 1: 721 + 1 + 78 = 800 fits and x is kept.
        // The next row uses 723 because at 722 both outcomes would give x 722 and the row would
        // show nothing.
        QTest::addRow("right edge test uses column 1: fits") << QRect(721, 100, 41, 25) << screen << QPoint(721, 125);
        QTest::addRow("right edge test uses column 1: one further is wide")
            << QRect(723, 100, 41, 25) << screen << QPoint(722, 125);
        QTest::addRow("left edge: flush left") << QRect(-5, 100, 41, 25) << screen << QPoint(0, 125);
        // Column 1 of this button lies at x 0, which is on the screen, so the pop-up keeps x -1.
        // In the row above, column 1 is at -4 and the pop-up is moved to 0.
        QTest::addRow("left edge test uses column 1: column 1 on screen")
            << QRect(-1, 100, 41, 25) << screen << QPoint(-1, 125);
        QTest::addRow("bottom-right corner: above, flush right")
            << QRect(759, 575, 41, 25) << screen << QPoint(722, 447);
        QTest::addRow("bottom-left corner: above, flush left") << QRect(-10, 575, 41, 25) << screen << QPoint(0, 447);
        QTest::addRow("other button size") << QRect(10, 10, 60, 40) << screen << QPoint(10, 50);
        QTest::addRow("screen right of the first: below")
            << QRect(2000, 100, 41, 25) << QRect(1920, 0, 1280, 1024) << QPoint(2000, 125);
        // Limits are those of the button's own screen. Here the left edge is 1920, and a rule that
        // compared with 0 would leave the pop-up at 1910, on the neighbouring screen.
        QTest::addRow("screen right of the first: left edge is its own")
            << QRect(1910, 100, 41, 25) << QRect(1920, 0, 1280, 1024) << QPoint(1920, 125);
        QTest::addRow("screen right of the first: corner")
            << QRect(3150, 990, 41, 25) << QRect(1920, 0, 1280, 1024) << QPoint(3122, 862);
        QTest::addRow("screen below the first: bottom is its own")
            << QRect(100, 1980, 41, 25) << QRect(0, 1080, 1920, 1024) << QPoint(100, 1852);
        QTest::addRow("screen below the first: room below")
            << QRect(100, 1800, 41, 25) << QRect(0, 1080, 1920, 1024) << QPoint(100, 1825);
        QTest::addRow("screen at negative origin: flush left")
            << QRect(-1300, -100, 41, 25) << QRect(-1280, -200, 1280, 1024) << QPoint(-1280, -75);
        // This screen ends at x -1280 + 1280 = 0 and y -200 + 1024 = 824. Flush right is therefore
        // 0 - 78 = -78, and above the button is 800 - 128 = 672.
        QTest::addRow("screen at negative origin: flush right, above")
            << QRect(-20, 800, 41, 25) << QRect(-1280, -200, 1280, 1024) << QPoint(-78, 672);
    }

    // PalettePosition works from two rectangles alone, so layouts with several screens can be
    // checked on a machine that has just one.
    void palettePosition() {
        QFETCH(QRect, button);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        QCOMPARE(PalettePosition(button, screen), expected);
    }

    void placementAtScreenCorner() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The button ends 5 pixels from the right and 15 from the bottom of the screen.
        const QRect hostRect(screen.x() + screen.width() - 66, screen.y() + screen.height() - 80, 66, 80);
        Host host(engine::clWhite, hostRect);
        QVERIFY(host.Ready());
        const QPoint buttonTopLeft = host.Button->mapToGlobal(QPoint(0, 0));
        // Confirms that the window landed where it was asked to: the window's left edge is 66 from
        // the right, and 20 further in the button starts at 46. If the window had been moved, the
        // placement checked below would not be the corner case.
        QCOMPARE(buttonTopLeft, QPoint(screen.x() + screen.width() - 46, screen.y() + screen.height() - 60));
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        QCOMPARE(popUp->geometry(),
                 QRect(screen.x() + screen.width() - 78, buttonTopLeft.y() - 128, 78, 128)); // above, flush right
    }

    // ---- Pop-up pixels -----------------------------------------------------------------------

    void popUpPixels_data() {
        // Red is palette cell 1, so its rows show a pop-up with a marked palette cell and no
        // custom cell. OddColor is in no palette cell, so its rows show the custom cell marked
        // instead.
        QTest::addColumn<TColor>("color");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("expected");

        const QColor face = C(engine::clBtnFace);
        const QColor shadow = C(engine::clBtnShadow);
        const QColor light = C(engine::clBtnHighlight);
        const QColor frame = C(engine::clWindowFrame);
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        const TColor red = engine::clRed;

        QTest::addRow("frame: outer top-left") << red << QPoint(0, 0) << light;
        QTest::addRow("frame: outer top-right corner") << red << QPoint(77, 0) << frame;
        QTest::addRow("frame: outer bottom-left corner") << red << QPoint(0, 127) << frame;
        QTest::addRow("frame: outer right") << red << QPoint(77, 60) << frame;
        QTest::addRow("frame: inner top-left") << red << QPoint(1, 1) << light;
        QTest::addRow("frame: inner right") << red << QPoint(76, 60) << shadow;
        QTest::addRow("frame: inner bottom") << red << QPoint(40, 126) << shadow;
        QTest::addRow("frame: face inside") << red << QPoint(2, 2) << face;

        // A plain cell is two rings around a 12 x 12 colour. For cell 0 the bevel covers 4 to 19,
        // the second ring 5 to 18 and the colour 6 to 17, in both directions.
        QTest::addRow("cell 0: bevel top-left") << red << QPoint(4, 4) << shadow;
        QTest::addRow("cell 0: bevel top-right corner") << red << QPoint(19, 4) << light;
        QTest::addRow("cell 0: bevel bottom") << red << QPoint(10, 19) << light;
        QTest::addRow("cell 0: second ring top") << red << QPoint(10, 5) << frame;
        QTest::addRow("cell 0: second ring right") << red << QPoint(18, 10) << face;
        QTest::addRow("cell 0: colour first") << red << QPoint(6, 6) << white;
        QTest::addRow("cell 0: colour last") << red << QPoint(17, 17) << white;
        QTest::addRow("cell 0: no ring outside") << red << QPoint(3, 3) << face;
        QTest::addRow("gap between columns 0 and 1") << red << QPoint(20, 10) << face;
        QTest::addRow("gap next to column 1") << red << QPoint(21, 10) << face;
        QTest::addRow("cell 5 (column 1, row 0): black") << red << QPoint(24, 6) << black;
        // The colour starts at 6 plus 18 for each column or row: cell 9 is column 1, row 4, so x =
        // 6 + 18 = 24 and y = 6 + 72 = 78.
        QTest::addRow("cell 9 (column 1, row 4)") << red << QPoint(24, 78) << C(PaletteColors[9]);
        QTest::addRow("cell 12 (column 2, row 2)") << red << QPoint(45, 45) << C(PaletteColors[12]);
        QTest::addRow("cell 14 (column 2, row 4)") << red << QPoint(42, 78) << C(PaletteColors[14]);
        QTest::addRow("cell 19: colour last") << red << QPoint(71, 89) << C(PaletteColors[19]);
        QTest::addRow("cell 19: bevel bottom-right") << red << QPoint(73, 91) << light;

        // The mark is black, white, black. Its white and inner black rings replace the cell's
        // bevel and second ring, and the outer black one lies in the gap around the cell, so the
        // colour area keeps its size.
        QTest::addRow("marked cell 1: outer ring top-left") << red << QPoint(3, 21) << black;
        QTest::addRow("marked cell 1: outer ring bottom-right") << red << QPoint(20, 38) << black;
        QTest::addRow("marked cell 1: white ring") << red << QPoint(4, 22) << white;
        QTest::addRow("marked cell 1: white ring bottom-right") << red << QPoint(19, 37) << white;
        QTest::addRow("marked cell 1: inner ring") << red << QPoint(5, 23) << black;
        QTest::addRow("marked cell 1: inner ring bottom-right") << red << QPoint(18, 36) << black;
        QTest::addRow("marked cell 1: colour kept") << red << QPoint(6, 24) << C(red);
        // With a palette colour the place of the custom cell stays plain face; both its colour
        // area and its bevel must be missing.
        QTest::addRow("palette colour: no custom cell") << red << QPoint(60, 108) << face;
        QTest::addRow("palette colour: no custom cell bevel") << red << QPoint(58, 106) << face;

        QTest::addRow("separator: shadow row first") << red << QPoint(4, 96) << shadow;
        QTest::addRow("separator: shadow row last") << red << QPoint(73, 96) << shadow;
        QTest::addRow("separator: highlight row first") << red << QPoint(4, 97) << light;
        QTest::addRow("separator: highlight row last") << red << QPoint(73, 97) << light;
        QTest::addRow("separator: not before column 4") << red << QPoint(3, 96) << face;
        QTest::addRow("separator: not after column 73") << red << QPoint(74, 97) << face;
        QTest::addRow("separator: nothing above") << red << QPoint(40, 95) << face;
        QTest::addRow("separator: nothing below") << red << QPoint(40, 98) << face;
        QTest::addRow("More button: raised face") << red << QPoint(3, 101) << light;
        QTest::addRow("More button: bottom-right") << red << QPoint(55, 122) << frame;

        QTest::addRow("custom cell: outer ring") << OddColor << QPoint(57, 105) << black;
        QTest::addRow("custom cell: outer ring bottom-right") << OddColor << QPoint(74, 122) << black;
        QTest::addRow("custom cell: white ring") << OddColor << QPoint(58, 106) << white;
        QTest::addRow("custom cell: inner ring") << OddColor << QPoint(59, 107) << black;
        QTest::addRow("custom cell: colour") << OddColor << QPoint(60, 108) << C(OddColor);
        QTest::addRow("custom cell: colour last") << OddColor << QPoint(71, 119) << C(OddColor);
        QTest::addRow("custom cell: cell 1 plain") << OddColor << QPoint(3, 21) << face;
        QTest::addRow("scheme colour: custom cell colour")
            << engine::clHighlight << QPoint(65, 113) << C(engine::clHighlight);
    }

    void popUpPixels() {
        QFETCH(TColor, color);
        QFETCH(QPoint, point);
        QFETCH(QColor, expected);
        Host host(color);
        QVERIFY(host.Ready());
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        // The rendering includes child widgets, so the More button's pixels can be checked in the
        // pop-up's own coordinates.
        const QImage image = Render(popUp);
        QCOMPARE(image.size(), QSize(78, 128));
        QCOMPARE(Pixel(image, point), expected);
    }

    void ringsFollowTheMouse() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        // Moving over a cell sets the hover and the mark together, and the old mark has to go, as
        // just one cell carries the rings.
        MoveTo(popUp, CellCentre(7));
        QCOMPARE(popUp->MarkedCell(), 7);
        QCOMPARE(popUp->HoverCell(), 7);
        const QImage image = Render(popUp);
        // Cell 1 is plain again, in its palette colour.
        QCOMPARE(Pixel(image, {3, 21}), C(engine::clBtnFace));
        QCOMPARE(Pixel(image, {4, 22}), C(engine::clBtnShadow));
        QCOMPARE(Pixel(image, {5, 23}), C(engine::clWindowFrame));
        QCOMPARE(Pixel(image, {6, 24}), C(engine::clRed));
        // Cell 7 (22, 40) carries the rings around its own colour.
        QCOMPARE(Pixel(image, {21, 39}), QColor(Qt::black));
        QCOMPARE(Pixel(image, {22, 40}), QColor(Qt::white));
        QCOMPARE(Pixel(image, {23, 41}), QColor(Qt::black));
        QCOMPARE(Pixel(image, {24, 42}), C(PaletteColors[7]));
    }

    void customCellMarking() {
        Host host(engine::clCaptionText);
        QVERIFY(host.Ready());
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        // A scheme colour is shown in the custom cell, and that cell starts out marked.
        QVERIFY(popUp->ShowCustomCell());
        QCOMPARE(popUp->MarkedCell(), TPopUpColorBox::CustomCell);
        QCOMPARE(Pixel(Render(popUp), {62, 110}), C(engine::clCaptionText));

        // Away to a palette cell and back: the custom cell is marked again, drawn in its colour.
        MoveTo(popUp, CellCentre(3));
        QCOMPARE(popUp->MarkedCell(), 3);
        QImage image = Render(popUp);
        // The custom cell stays visible without its mark: the outer ring gives way to face and the
        // white ring to the ordinary bevel.
        QCOMPARE(Pixel(image, {57, 105}), C(engine::clBtnFace));
        QCOMPARE(Pixel(image, {58, 106}), C(engine::clBtnShadow));
        MoveTo(popUp, CustomCentre);
        QCOMPARE(popUp->MarkedCell(), TPopUpColorBox::CustomCell);
        QCOMPARE(popUp->HoverCell(), TPopUpColorBox::CustomCell);
        image = Render(popUp);
        QCOMPARE(Pixel(image, {57, 105}), QColor(Qt::black));
        QCOMPARE(Pixel(image, {62, 110}), C(engine::clCaptionText));
        QCOMPARE(Pixel(image, {3, 57}), C(engine::clBtnFace)); // cell 3 plain again
        QCOMPARE(Pixel(image, {6, 60}), C(PaletteColors[3]));
    }

    // ---- Pop-up mouse ------------------------------------------------------------------------

    void cellMapping_data() {
        // The hit areas leave no gaps and are not all 18 pixels wide. Columns take x 3-20, 21-39,
        // 40-56 and 57-74; rows take y 3-20, 21-39, 40-56, 57-75 and 76-92. So x 39 still belongs
        // to column 1, although the drawn cells of column 2 begin just after it, at 40.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("cell");
        const int none = TPopUpColorBox::NoCell;
        QTest::addRow("grid corner (3, 3)") << QPoint(3, 3) << 0;
        QTest::addRow("gap right of cell 0 (20, 10)") << QPoint(20, 10) << 0;
        QTest::addRow("gap left of cell 5 (21, 10)") << QPoint(21, 10) << 5;
        QTest::addRow("gap below cell 0 (10, 20)") << QPoint(10, 20) << 0;
        QTest::addRow("gap above cell 1 (10, 21)") << QPoint(10, 21) << 1;
        QTest::addRow("x 39 is column 1") << QPoint(39, 10) << 5;
        QTest::addRow("x 40 is column 2") << QPoint(40, 10) << 10;
        QTest::addRow("x 56 is column 2") << QPoint(56, 10) << 10;
        QTest::addRow("x 57 is column 3") << QPoint(57, 10) << 15;
        QTest::addRow("x 74 is column 3") << QPoint(74, 10) << 15;
        QTest::addRow("y 39 is row 1") << QPoint(10, 39) << 1;
        QTest::addRow("y 40 is row 2") << QPoint(10, 40) << 2;
        QTest::addRow("y 56 is row 2") << QPoint(10, 56) << 2;
        QTest::addRow("y 57 is row 3") << QPoint(10, 57) << 3;
        QTest::addRow("y 75 is row 3") << QPoint(10, 75) << 3;
        QTest::addRow("y 76 is row 4") << QPoint(10, 76) << 4;
        QTest::addRow("grid corner (74, 92)") << QPoint(74, 92) << 19;
        QTest::addRow("cell 13 centre") << CellCentre(13) << 13;
        QTest::addRow("frame left of the grid") << QPoint(2, 10) << none;
        QTest::addRow("frame right of the grid") << QPoint(75, 10) << none;
        QTest::addRow("below the grid") << QPoint(10, 93) << none;
        QTest::addRow("separator") << QPoint(40, 96) << none;
        // The pop-up in this test is opened with red, so there is no custom cell and its place
        // maps to nothing.
        QTest::addRow("custom cell place, no custom cell") << CustomCentre << none;
    }

    void cellMapping() {
        QFETCH(QPoint, point);
        QFETCH(int, cell);
        Host host(engine::clRed); // cell 1 marked
        QVERIFY(host.Ready());
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        MoveTo(popUp, point);
        QCOMPARE(int(popUp->HoverCell()), cell);
        // Off the cells the hover is empty but the mark is not cleared: it stays on cell 1, where
        // the current colour put it.
        QCOMPARE(int(popUp->MarkedCell()), cell == TPopUpColorBox::NoCell ? 1 : cell);
    }

    void pickCell_data() {
        QTest::addColumn<TColor>("initial");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<TColor>("picked");
        QTest::addColumn<int>("changes");
        QTest::addRow("yellow cell 11") << engine::clWhite << CellCentre(11) << TColor(0x0000FFFFu) << 1;
        // (21, 21) lies in the gap between four cells; the hit area gives it to column 1, row 1,
        // which is cell 6.
        QTest::addRow("gap point (21, 21) belongs to cell 6")
            << engine::clWhite << QPoint(21, 21) << TColor(0x00000080u) << 1;
        // Picking the colour the button already has closes the pop-up like any other pick but
        // raises no change event, so the expected count is 0.
        QTest::addRow("marked cell from the start") << engine::clRed << CellCentre(1) << engine::clRed << 0;
        QTest::addRow("same colour: no change event")
            << TColor(0x00A4A0A0u) << CellCentre(19) << TColor(0x00A4A0A0u) << 0;
        QTest::addRow("custom cell marked from the start") << OddColor << CustomCentre << OddColor << 0;
    }

    void pickCell() {
        QFETCH(TColor, initial);
        QFETCH(QPoint, point);
        QFETCH(TColor, picked);
        QFETCH(int, changes);
        Host host(initial);
        QVERIFY(host.Ready());
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        ClickAt(popUp, point);
        QCOMPARE(host.Button->Color(), picked);
        QCOMPARE(host.Changes, changes);
        QVERIFY(host.Button->PopUp() == nullptr);
        QTRY_VERIFY(popUp.isNull());
    }

    void pickCustomCellAfterLeavingIt() {
        Host host(OddColor);
        QVERIFY(host.Ready());
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        // Hovering cell 2 moves the mark but must not alter the colour kept in the custom cell, so
        // picking that cell afterwards gives OddColor back.
        MoveTo(popUp, CellCentre(2));
        ClickAt(popUp, CustomCentre);
        QCOMPARE(host.Button->Color(), OddColor);
        QCOMPARE(host.Changes, 0);
        QVERIFY(host.Button->PopUp() == nullptr);
    }

    void releaseElsewherePicksNothing_data() {
        QTest::addColumn<QPoint>("release");
        QTest::addRow("on another cell") << CellCentre(8);
        QTest::addRow("on the separator") << QPoint(40, 96);
        QTest::addRow("on the frame") << QPoint(1, 50);
        QTest::addRow("below the grid") << QPoint(40, 94);
        QTest::addRow("on the More button") << MoreCentre;
        QTest::addRow("outside the pop-up") << QPoint(100, 50);
    }

    void releaseElsewherePicksNothing() {
        QFETCH(QPoint, release);
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        QWindow* window = popUp->windowHandle();
        MoveTo(popUp, CellCentre(4));
        QTest::mousePress(window, Qt::LeftButton, {}, CellCentre(4));
        // The pressed cell is remembered, and a pick needs the release on the same cell. Otherwise
        // the colour stays and the pop-up remains open.
        QCOMPARE(popUp->PressCell(), 4);
        if (!popUp->rect().contains(release)) {
            // QTest warns once for the move and once for the release when the point is outside the
            // window. An expected message that does not come fails the test, so both are announced
            // for such points and for no others.
            for (int i = 0; i < 2; ++i) {
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside target window")));
            }
        }
        QTest::mouseMove(window, release);
        QTest::mouseRelease(window, Qt::LeftButton, {}, release);
        QCOMPARE(host.Button->Color(), engine::clRed);
        QCOMPARE(host.Changes, 0);
        QCOMPARE(host.Button->PopUp(), popUp);
        QVERIFY(popUp->isVisible());
    }

    void clickBeforeAnyCellPicksNothing() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        // The pop-up opened under a still pointer: the press and release come with no move.
        QTest::mouseClick(popUp, Qt::LeftButton, {}, CellCentre(9));
        // Cell 9 lies under the click, but a press on its own does not set the hover cell, and
        // without one the release picks nothing.
        QCOMPARE(popUp->HoverCell(), TPopUpColorBox::NoCell);
        QCOMPARE(host.Button->Color(), engine::clRed);
        QCOMPARE(host.Button->PopUp(), popUp);
        QVERIFY(popUp->isVisible());
    }

    void clickOutsideCloses() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        MoveTo(popUp, CellCentre(12));
        // The point is clear of both the button and the pop-up, which covers x 20-97 and y 45-172
        // of this window. Cell 12 was hovered just before, and closing must not pick it.
        QTest::mouseClick(host.Window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 30));
        QVERIFY(host.Button->PopUp() == nullptr);
        QTRY_VERIFY(popUp.isNull());
        QCOMPARE(host.Button->Color(), engine::clRed);
        QCOMPARE(host.Changes, 0);
    }

    void applicationDeactivationCloses() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        // Emitting the signal tells the pop-up that the application lost activation while the real
        // application state stays as it is, so the following tests are not affected.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(host.Button->PopUp() == nullptr);
        QTRY_VERIFY(popUp.isNull());
        QCOMPARE(host.Button->Color(), engine::clRed);
    }

    // ---- Pop-up keys and the More path -------------------------------------------------------

    void escapeCloses() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        MoveTo(popUp, CellCentre(12));
        PopUpKey(Qt::Key_Escape);
        QVERIFY(host.Button->PopUp() == nullptr);
        QTRY_VERIFY(popUp.isNull());
        QCOMPARE(host.Button->Color(), engine::clRed);
        QCOMPARE(FDialogCalls, 0);
    }

    // --- The palette from the keyboard -----------------------------------------------------------

    void arrowsMoveTheRings_data() {
        // Left and Right move by a whole column, so by 5, and Up and Down by 1. The keys RDLU from
        // cell 1 go 6, 7, 2 and back to 1.
        QTest::addColumn<TColor>("initial");
        QTest::addColumn<QString>("keys"); // L, R, U, D: the arrows
        QTest::addColumn<int>("marked");
        QTest::addRow("right from red") << engine::clRed << "R" << 6;
        QTest::addRow("down from red") << engine::clRed << "D" << 2;
        QTest::addRow("round a square") << engine::clRed << "RDLU" << 1;
        QTest::addRow("up stops at the top row") << engine::clRed << "UU" << 0;
        QTest::addRow("left stops at the first column") << engine::clRed << "L" << 1;
        QTest::addRow("right stops at the last column") << engine::clRed << "RRRR" << 16;
        // This colour is palette cell 19, so no custom cell is shown and Down has nowhere to go.
        QTest::addRow("no custom cell below the last one") << TColor(0x00A4A0A0u) << "D" << 19;
        // Seen from the keyboard, the custom cell comes after cell 19: Up and Left both lead to
        // 19, and Down from there leads back.
        QTest::addRow("custom cell: up to the last palette cell") << OddColor << "U" << 19;
        QTest::addRow("custom cell: left to the last palette cell") << OddColor << "L" << 19;
        QTest::addRow("custom cell: and down again") << OddColor << "UD" << int(TPopUpColorBox::CustomCell);
        QTest::addRow("custom cell: right and down stay") << OddColor << "RD" << int(TPopUpColorBox::CustomCell);
    }

    void arrowsMoveTheRings() {
        QFETCH(TColor, initial);
        QFETCH(QString, keys);
        QFETCH(int, marked);
        Host host(initial);
        QVERIFY(host.Ready());
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        // The keyboard starts on the More button. The first arrow moves the mark and also takes
        // the focus to the cells, which the checks after the loop confirm.
        QVERIFY(popUp->MoreButton()->hasFocus());
        for (const QChar key : keys) {
            const QString arrows = QStringLiteral("LRUD");
            // In the same order as the letters in arrows, because a letter's position there is the
            // index used here.
            const Qt::Key arrow[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            PopUpKey(arrow[arrows.indexOf(key)]);
        }
        QCOMPARE(popUp->MarkedCell(), marked);
        QCOMPARE(popUp->HoverCell(), marked);
        // The cells have the keyboard now; the More button shows no focus.
        QVERIFY(popUp->hasFocus());
        QVERIFY(!popUp->MoreButton()->hasFocus());
        QCOMPARE(host.Changes, 0);
    }

    void keysPickTheMarkedCell_data() {
        QTest::addColumn<TColor>("initial");
        QTest::addColumn<int>("key");
        QTest::addColumn<TColor>("picked");
        QTest::addColumn<int>("changes");
        QTest::addRow("Return after Right from red") << engine::clRed << int(Qt::Key_Return) << PaletteColors[6] << 1;
        QTest::addRow("Space after Right from red") << engine::clRed << int(Qt::Key_Space) << PaletteColors[6] << 1;
        QTest::addRow("keypad Enter after Right from red")
            << engine::clRed << int(Qt::Key_Enter) << PaletteColors[6] << 1;
        // Right on the custom cell stays there: its own colour, no change.
        QTest::addRow("Return on the custom cell") << OddColor << int(Qt::Key_Return) << OddColor << 0;
    }

    void keysPickTheMarkedCell() {
        QFETCH(TColor, initial);
        QFETCH(int, key);
        QFETCH(TColor, picked);
        QFETCH(int, changes);
        Host host(initial);
        QVERIFY(host.Ready());
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        // Right goes first to bring the keyboard to the cells. Without it, Return or Space would
        // act on the More button and open the dialog.
        PopUpKey(Qt::Key_Right);
        PopUpKey(Qt::Key(key));
        QCOMPARE(host.Button->Color(), picked);
        QCOMPARE(host.Changes, changes);
        QCOMPARE(FDialogCalls, 0);
        QVERIFY(host.Button->PopUp() == nullptr);
        QTRY_VERIFY(popUp.isNull());
    }

    // Tab goes from the More button to the cells and back; Space acts on whichever has the keyboard.
    void tabGoesBetweenTheCellsAndMore_data() {
        // The sign gives the direction: -1 is one Shift+Tab. With just two stops, one step either
        // way reaches the cells and two steps come back to the More button.
        QTest::addColumn<int>("tabs");
        QTest::addColumn<bool>("opensDialog");
        QTest::addRow("one Tab: the cells, Space picks the marked one") << 1 << false;
        QTest::addRow("two Tabs: More again, Space opens the dialog") << 2 << true;
        QTest::addRow("Shift+Tab: the cells") << -1 << false;
    }

    void tabGoesBetweenTheCellsAndMore() {
        QFETCH(int, tabs);
        QFETCH(bool, opensDialog);
        Host host(engine::clWhite);
        QVERIFY(host.Ready());
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        for (int i = 0; i < std::abs(tabs); ++i) {
            PopUpKey(tabs < 0 ? Qt::Key_Backtab : Qt::Key_Tab, tabs < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QVERIFY(popUp);
        // Where the focus is decides what Space does next, so it is checked before the key is
        // sent.
        QCOMPARE(popUp->MoreButton()->hasFocus(), opensDialog);
        PopUpKey(Qt::Key_Space);
        QCOMPARE(FDialogCalls, opensDialog ? 1 : 0);
        QCOMPARE(host.Button->Color(), engine::clWhite); // marked from the start, or cancelled
        QTRY_VERIFY(popUp.isNull());
    }

    // The keyboard's rings are the mouse's: the same pixels over the cells. Only the More button
    // tells where the keyboard is, by its focus rectangle, which goes to the cells with an arrow.
    void keyboardRingsLookAsTheMouseRings() {
        Host mouseHost(engine::clRed);
        QVERIFY(mouseHost.Ready());
        TPopUpColorBox* mousePopUp = mouseHost.Open();
        QVERIFY(mousePopUp != nullptr);
        const QImage untouched = Render(mousePopUp);
        MoveTo(mousePopUp, CellCentre(7));
        const QImage byMouse = Render(mousePopUp);
        // The strip from row 98 down starts below the separator and holds the More button.
        // Hovering with the mouse does not take the focus, so its focus rectangle stays.
        QCOMPARE(byMouse.copy(0, 98, 78, 30), untouched.copy(0, 98, 78, 30)); // More unchanged
        // The first pop-up is closed before the second opens, so that the arrow keys below have
        // just one pop-up to go to.
        PopUpKey(Qt::Key_Escape);

        Host keyHost(engine::clRed);
        QVERIFY(keyHost.Ready());
        TPopUpColorBox* keyPopUp = keyHost.Open();
        QVERIFY(keyPopUp != nullptr);
        PopUpKey(Qt::Key_Right);
        PopUpKey(Qt::Key_Down);
        QCOMPARE(keyPopUp->MarkedCell(), 7);
        const QImage byKeys = Render(keyPopUp);
        QCOMPARE(byKeys.copy(0, 0, 78, 98), byMouse.copy(0, 0, 78, 98));
        // The arrows took the focus to the cells, so the focus rectangle has gone from the More
        // button and this strip must differ, while everything above it is the same.
        QVERIFY(byKeys.copy(0, 98, 78, 30) != untouched.copy(0, 98, 78, 30));
    }

    void moreButtonKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opensDialog");
        QTest::addRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::addRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::addRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        // The letter comes from the "&" in the caption "&More...". It works alone, with Shift and
        // with Alt, but not with Ctrl.
        QTest::addRow("accelerator M") << int(Qt::Key_M) << int(Qt::NoModifier) << true;
        QTest::addRow("accelerator Shift+M") << int(Qt::Key_M) << int(Qt::ShiftModifier) << true;
        QTest::addRow("accelerator Alt+M") << int(Qt::Key_M) << int(Qt::AltModifier) << true;
        QTest::addRow("Ctrl+M is no accelerator") << int(Qt::Key_M) << int(Qt::ControlModifier) << false;
        QTest::addRow("other letter") << int(Qt::Key_O) << int(Qt::NoModifier) << false;
    }

    void moreButtonKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opensDialog);
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        PopUpKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(FDialogCalls, opensDialog ? 1 : 0);
        // The pop-up goes when the dialog was opened, even though it was cancelled, and stays when
        // the key meant nothing to it.
        QCOMPARE(host.Button->PopUp() == nullptr, opensDialog);
        QCOMPARE(host.Button->Color(), engine::clRed); // the dialog was cancelled
        QCOMPARE(host.Changes, 0);
        if (opensDialog) {
            QTRY_VERIFY(popUp.isNull());
        }
    }

    void disabledMoreButtonSwallowsAccelerator() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        TPopUpColorBox* popUp = host.Open();
        QVERIFY(popUp != nullptr);
        popUp->MoreButton()->setEnabled(false);
        // The result tells whether the letter was this button's, not whether something happened:
        // for a disabled button 'm' is used up and opens no dialog. The accelerator is stored as
        // 'M', so the comparison ignores case.
        QVERIFY(popUp->MoreButton()->DialogChar(QLatin1Char('m'))); // handled all the same
        QVERIFY(!popUp->MoreButton()->DialogChar(QLatin1Char('x')));
        QCOMPARE(FDialogCalls, 0);
        QCOMPARE(host.Button->PopUp(), popUp);
    }

    void moreConfirmed() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        host.Button->SetColorDlgOptions({ColorDialogOption::cdSolidColor});
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        int moreClicks = 0;
        // Assigning OnClick does not replace the pop-up's own handling of the button: the dialog
        // must still be called once after this handler.
        popUp->MoreButton()->OnClick = [&](QObject*) {
            ++moreClicks;
            QVERIFY(!popUp->CloseOnDeactivate()); // raised before the pop-up closes
        };
        // While the dialog is open the pop-up is hidden but still alive, and the button still
        // reports it. The lambda captures locals by reference, so it must not run after this test;
        // init drops it before the next one.
        FDuringDialog = [&] {
            QVERIFY(popUp != nullptr);
            QVERIFY(!popUp->isVisible());
            QVERIFY(!popUp->CloseOnDeactivate());
            QCOMPARE(host.Button->PopUp(), popUp.data());
        };
        FDialogAnswer = QColor(10, 20, 30, 128); // alpha is dropped
        ClickAt(popUp, MoreCentre);
        QCOMPARE(FDialogCalls, 1);
        QVERIFY(FLastRequest.has_value());
        QCOMPARE(FLastRequest->InitialColor, engine::clRed);
        QCOMPARE(FLastRequest->Options, QList<ColorDialogOption>{ColorDialogOption::cdSolidColor});
        QVERIFY(FLastRequest->CustomColors.isEmpty());
        // The answer's red, green and blue become the new TColor, and the button raises a single
        // change event for it.
        QCOMPARE(host.Button->Color(), engine::RgbColor(10, 20, 30));
        QCOMPARE(host.Changes, 1);
        QCOMPARE(moreClicks, 1);
        QVERIFY(host.Button->PopUp() == nullptr);
        QTRY_VERIFY(popUp.isNull());
    }

    void moreCancelled() {
        Host host(OddColor);
        QVERIFY(host.Ready());
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        ClickAt(popUp, MoreCentre);
        QCOMPARE(FDialogCalls, 1);
        QCOMPARE(host.Button->Color(), OddColor);
        QCOMPARE(host.Changes, 0);
        QTRY_VERIFY(popUp.isNull());
    }

    void moreFailureStillCloses() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        // The exception starts inside the dialog call and must not leave the event handling. It
        // has to be caught, reported and followed by the usual closing.
        FDuringDialog = [] { throw std::runtime_error("No colour dialog"); };
        ClickAt(popUp, MoreCentre);
        // The reported text is the exception's message with a full stop added.
        QCOMPARE(FErrors, QStringList{QStringLiteral("No colour dialog.")});
        QCOMPARE(host.Button->Color(), engine::clRed);
        QVERIFY(host.Button->PopUp() == nullptr);
        QTRY_VERIFY(popUp.isNull());
    }

    void systemColorDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::addRow("confirmed") << true;
        QTest::addRow("cancelled") << false;
    }

    void systemColorDialog() {
        QFETCH(bool, accept);
        QWidget owner;
        ColorDialogRequest request;
        request.Owner = &owner;
        request.InitialColor = engine::clRed;
        request.Options = {ColorDialogOption::cdSolidColor};
        bool seen = false;
        // Answer the modal dialog from inside its own event loop.
        QTimer answer;
        // A repeating timer, because the first ticks may come before the dialog is up; those find
        // no modal colour dialog and just return. Once it has been found the timer is stopped, so
        // the dialog is answered once.
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            answer.stop();
            seen = true;
            QVERIFY(!dialog->testOption(QColorDialog::ShowAlphaChannel));
            QCOMPARE(dialog->parentWidget(), &owner);
            QCOMPARE(dialog->currentColor(), QColor(Qt::red));
            // The colour is changed before a reject as well, so the cancelled case shows that a
            // colour chosen in the dialog is dropped when the user cancels.
            dialog->setCurrentColor(QColor(1, 2, 3));
            if (accept) {
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        answer.start();
        const std::optional<QColor> chosen = RunSystemColorDialog(request);
        // Shows that the lambda reached the dialog; otherwise its checks would have been skipped
        // without a trace.
        QVERIFY(seen);
        QCOMPARE(chosen.has_value(), accept);
        if (accept) {
            QCOMPARE(platform::FromQColor(*chosen), engine::RgbColor(1, 2, 3));
        }
    }

    // Each dialog starts from the custom colours it is given, the dialog's white elsewhere; what
    // the user adds to them is gone in the next dialog and never written to Qt's settings file.
    void systemColorDialogCustomColors() {
        const QColor edited(1, 2, 3);
        QList<QColor> firstSeen;
        QList<QColor> secondSeen;
        bool added = false;
        QTimer answer;
        answer.setInterval(10);
        // Both dialogs share one timer handler. This pointer tells it which list to fill, and also
        // whether to add a colour and accept, or to reject.
        QList<QColor>* seen = &firstSeen;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            answer.stop();
            for (int i = 0; i < QColorDialog::customCount(); ++i) {
                *seen << QColorDialog::customColor(i);
            }
            if (seen == &firstSeen) {
                // The user adds a colour of their own to the custom colours.
                dialog->setCurrentColor(edited);
                // The button is found by its text, so this depends on Qt's untranslated English
                // labels; added makes the test fail if no such button was there to click.
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    if (button->text().contains(QStringLiteral("Custom"))) {
                        button->click();
                        added = true;
                    }
                }
                dialog->accept();
            } else {
                dialog->reject();
            }
        });

        ColorDialogRequest request;
        // The letter gives the place, A for 0 up to P for 15. Lower case and spaces around the
        // equals sign are accepted. ColorQ would be place 16, past the last one, and is ignored,
        // as is a line that does not have this form.
        request.CustomColors = {QStringLiteral("ColorA=0000FF"), QStringLiteral("colorP = 00FF00"),
                                QStringLiteral("ColorQ=FF0000"), QStringLiteral("nonsense")};
        answer.start();
        QVERIFY(RunSystemColorDialog(request).has_value());
        QVERIFY(added);
        QCOMPARE(firstSeen.size(), 16);
        QCOMPARE(firstSeen.at(0), QColor(Qt::red)); // 0x0000FF is red as a TColor
        QCOMPARE(firstSeen.at(15), QColor(Qt::green));
        for (int i = 1; i < 15; ++i) {
            QCOMPARE(firstSeen.at(i), QColor(Qt::white));
        }

        // Set before the timer starts again, so the second dialog fills its own list and is
        // rejected.
        seen = &secondSeen;
        answer.start();
        QVERIFY(!RunSystemColorDialog(ColorDialogRequest{}).has_value());
        // Both the colour added in the first dialog and the ones passed with the first request
        // must have gone.
        QCOMPARE(secondSeen, QList<QColor>(16, QColor(Qt::white)));
        QVERIFY(!QFile::exists(FConfigHome.filePath(QStringLiteral("QtProject.conf"))));

        // Qt's other settings files still go where they belong.
        {
            // The inner block matters: QSettings writes its file at the latest when it is
            // destroyed, so the file can be looked for afterwards.
            QSettings other(QSettings::UserScope, QStringLiteral("VelmoraTest"));
            other.setValue(QStringLiteral("written"), true);
        }
        // This also shows that the settings really go to the temporary directory, so the missing
        // QtProject.conf above was looked for in the right place.
        QVERIFY(QFile::exists(FConfigHome.filePath(QStringLiteral("VelmoraTest.conf"))));
    }

    // The More path hands the dialog the button's own custom colours.
    void moreHandsOverTheButtonsCustomColors() {
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        const QStringList custom{QStringLiteral("ColorA=0000FF"), QStringLiteral("ColorB=00FF00")};
        host.Button->SetColorDlgCustomColors(custom);
        QPointer<TPopUpColorBox> popUp(host.Open());
        QVERIFY(popUp != nullptr);
        ClickAt(popUp, MoreCentre);
        QCOMPARE(FDialogCalls, 1);
        // The lines are handed over as they were set; nothing on the way parses or reorders them.
        QCOMPARE(FLastRequest->CustomColors, custom);
        QCOMPARE(host.Button->ColorDlgCustomColors(), custom); // nothing comes back
    }

    // Space and Enter do what they do whatever Shift or Ctrl is held with them.
    void keysWithModifiers_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("Shift+Space") << int(Qt::Key_Space) << int(Qt::ShiftModifier);
        QTest::addRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier);
        QTest::addRow("Ctrl+Shift+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::addRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::addRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::addRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
    }

    void keysWithModifiers() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Host host(engine::clRed);
        QVERIFY(host.Ready());
        host.Button->setFocus();
        QTest::keyClick(host.Button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // This pop-up was opened with a key and not through Host::Open, so the test has to wait
        // for its exposure itself before it sends the next keys.
        QPointer<TPopUpColorBox> popUp(host.Button->PopUp());
        QVERIFY(popUp != nullptr);
        QCOMPARE(host.Clicks, 1);
        QVERIFY(QTest::qWaitForWindowExposed(popUp));

        // The same keys on the More button open the colour dialog.
        PopUpKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(FDialogCalls, 1);
        QTRY_VERIFY(popUp.isNull());
    }

    // ---- More button face --------------------------------------------------------------------

    void moreButtonCaptionRows() {
        QWidget window;
        window.setGeometry(100, 100, 200, 100);
        // Takes the focus when the window becomes active, so the first picture shows the button
        // without its focus ring.
        auto* sink = new QLineEdit(&window);
        sink->setGeometry(100, 60, 80, 20);
        auto* button = new TWin95Button(&window);
        button->setGeometry(10, 10, 53, 22);
        button->setFont(platform::FormFont());
        button->SetCaption(QStringLiteral("&More..."));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!button->hasFocus());

        // Columns 4-48 and rows up to 17 hold only the caption (and, with focus, the ring rows).
        const QImage plain = Render(button);
        const int plainTop = FirstInkRow(plain, 4, 48, 2, 17);
        // The text box starts at row 22 div 5 = 4: the same caption drawn from row 4 on a bare
        // face starts its ink on the same row.
        QImage reference(53, 22, QImage::Format_RGB32);
        reference.fill(C(engine::clBtnFace));
        {
            // The inner block ends the painting before the image is read.
            QPainter canvas(&reference);
            canvas.setFont(button->font());
            canvas.setPen(Qt::black);
            canvas.drawText(QRect(0, 4, 53, 18), Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                            QStringLiteral("&More..."));
        }
        QCOMPARE(plainTop, FirstInkRow(reference, 4, 48, 2, 17));

        button->setFocus();
        const QImage focused = Render(button);
        // With focus the caption is drawn one row higher. The scan starts at row 3, because the
        // ring's dots on row 2 would otherwise count as ink.
        QCOMPARE(FirstInkRow(focused, 4, 48, 3, 17), plainTop - 1);

        QTest::keyPress(button, Qt::Key_Space);
        QVERIFY(button->IsDown());
        const QImage pressed = Render(button);
        // Pressed, the caption is one row below its unfocused place, and so two below the focused
        // one. The ring has moved down as well, so the scan starts at row 4.
        QCOMPARE(FirstInkRow(pressed, 4, 48, 4, 17), plainTop + 1);
        QTest::keyRelease(button, Qt::Key_Space);

        // Centred: the ink leaves about as much room on the left as on the right.
        int left = 53;
        // The starting values are the wrong way round on purpose: if no ink is found they stay so,
        // and the check that right is greater than left fails.
        int right = -1;
        for (int y = 3; y <= 17; ++y) {
            for (int x = 3; x <= 49; ++x) {
                if (Pixel(plain, {x, y}) != C(engine::clBtnFace)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY(right > left);
        // The free columns are left on one side and 52 - right on the other. Ink from 6 to 45
        // leaves 6 and 7, a difference of 1, which passes; up to 2 is allowed for rounding and the
        // shapes of the letters.
        QVERIFY2(std::abs(left - (52 - right)) <= 2, qPrintable(QStringLiteral("ink %1-%2").arg(left).arg(right)));
    }

    void moreButtonAcceleratorUnderline() {
        // The two buttons have the same size, font and visible text, so whatever differs between
        // their pictures comes from the "&".
        TWin95Button marked;
        marked.resize(53, 22);
        marked.setFont(platform::FormFont());
        marked.SetCaption(QStringLiteral("&More..."));
        TWin95Button bare;
        bare.resize(53, 22);
        bare.setFont(platform::FormFont());
        bare.SetCaption(QStringLiteral("More..."));
        QCOMPARE(marked.Accelerator(), QLatin1Char('M'));
        QVERIFY(bare.Accelerator().isNull());

        // The "&" is not drawn; the only difference is one underline run below the "M".
        const QImage a = Render(&marked);
        const QImage b = Render(&bare);
        QList<QPoint> diff;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 53; ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    diff << QPoint(x, y);
                }
            }
        }
        QVERIFY(!diff.isEmpty());
        // The differences were collected row by row, so the first one gives the topmost row, and
        // the loop below requires all the others to be on it.
        const int row = diff.first().y();
        int minX = 53;
        int maxX = -1;
        for (const QPoint& p : diff) {
            QCOMPARE(p.y(), row);
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
        }
        // Each point was added once and all share a row, so their number equals the width of the
        // span only if there is no hole in it.
        QCOMPARE(diff.size(), maxX - minX + 1); // one unbroken run
        // 26 is the middle column of the 53; the caption is centred, so an underline that ends
        // before it covers no more than the left part of the text.
        QVERIFY(maxX < 26);                     // under the first letter only
    }
};

// Creates the QApplication that the widgets need and runs the slots. The class has Q_OBJECT in a
// .cpp file, so the moc output for it must be included after the class.
QTEST_MAIN(ColorButtonTest)
#include "tst_color_button.moc"
