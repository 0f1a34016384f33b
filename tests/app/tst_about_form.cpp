/*
 * Tests the About box from outside, through its public widgets, its geometry and the pixels it
 * draws. Each test function, and each row of a data table, gets a new form from init and loses it
 * in cleanup, so nothing carries over between them. Tests that depend on focus or painting first
 * show the form and wait until its window is active or exposed. The closing tests run the box
 * modally and act on it from a timer, because exec does not return until the box is closed.
 */
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "app/about_form.h"
#include "clock/bevel.h"
#include "engine/color.h"
#include "platform/colors.h"

using velmora::TAboutForm;

class AboutFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void texts();
    void layout_data();
    void layout();
    void fixedDialogFrame();
    void okIsDefaultAndHasTheFocus();
    void eachWayOutCloses_data();
    void eachWayOutCloses();
    void centredEachTimeItIsShown();
    void textCannotBeFocusedOrSelected();
    void textLinesFitWithoutWrapping();
    void textIsDrawnInTheNormalTextColour();
    void bevelIsALoweredFrameBehindTheIcon();

private:
    std::unique_ptr<TAboutForm> Form;
};

void AboutFormTest::init() {
    Form = std::make_unique<TAboutForm>();
}
void AboutFormTest::cleanup() {
    Form.reset();
}

void AboutFormTest::texts() {
    QCOMPARE(Form->windowTitle(), QString("About Velmora"));
    QCOMPARE(Form->Button1()->text(), QString("OK"));
    // toPlainText puts a newline between paragraphs and split keeps empty pieces, so the blank
    // lines count towards the seven.
    const QStringList lines = Form->Memo1()->toPlainText().split('\n');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QString("Velmora v2.39.1 (BETA)"));
    QVERIFY(lines[1].isEmpty());
    QVERIFY(lines[2].isEmpty());
    QVERIFY(lines[3].contains("Velmora project"));
    QVERIFY(lines[4].isEmpty());
    QVERIFY(!lines[5].isEmpty());
    QVERIFY(lines[6].contains("@example.org"));
}

// Geometry is relative to the parent widget, which is why Memo1 starts at (0, 0) and has Panel1's
// size. Bevel1 and Button1 share a right edge: 8 + 337 = 272 + 73 = 345.
void AboutFormTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addRow("Bevel1") << "Bevel1" << QRect(8, 8, 337, 129);
    QTest::addRow("Image1") << "Image1" << QRect(24, 24, 32, 32);
    QTest::addRow("Button1") << "Button1" << QRect(272, 144, 73, 25);
    QTest::addRow("Panel1") << "Panel1" << QRect(72, 24, 257, 97);
    QTest::addRow("Memo1 fills Panel1") << "Memo1" << QRect(0, 0, 257, 97);
}

void AboutFormTest::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    Form->show();
    auto* widget = Form->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(Form->size(), QSize(352, 176));
}

void AboutFormTest::fixedDialogFrame() {
    // Equal minimum and maximum sizes are what keep the user from resizing the box.
    QCOMPARE(Form->minimumSize(), QSize(352, 176));
    QCOMPARE(Form->maximumSize(), QSize(352, 176));
    const Qt::WindowFlags flags = Form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(Form->isModal());
    QVERIFY(!Form->Image1()->pixmap().isNull());
}

void AboutFormTest::okIsDefaultAndHasTheFocus() {
    QVERIFY(Form->Button1()->isDefault());
    Form->show();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    QCOMPARE(Form->focusWidget(), Form->Button1());
    // The button is the only stop in the tab order.
    QTest::keyClick(Form->Button1(), Qt::Key_Tab);
    QCOMPARE(Form->focusWidget(), Form->Button1());
    // A disabled parent disables its children too, so the memo inside the panel cannot take the
    // focus from the button.
    QVERIFY(!Form->Panel1()->isEnabled());
}

using FormAction = std::function<void(TAboutForm&)>;
// The data table stores its cells as QVariant, which needs the function type to be a declared
// metatype.
Q_DECLARE_METATYPE(FormAction)

void AboutFormTest::eachWayOutCloses_data() {
    QTest::addColumn<FormAction>("action");
    // The key is captured by value, because the returned action runs long after this lambda's
    // argument is gone.
    const auto key = [](Qt::Key k) {
        return FormAction([k](TAboutForm& form) {
            // Keys go where a user's would, to the focused widget; the form itself stands in when
            // nothing has the focus.
            QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
            QTest::keyClick(target, k);
        });
    };
    QTest::addRow("Enter") << key(Qt::Key_Return);
    QTest::addRow("keypad Enter") << key(Qt::Key_Enter);
    QTest::addRow("Esc") << key(Qt::Key_Escape);
    QTest::addRow("click on OK") << FormAction(
        [](TAboutForm& form) { QTest::mouseClick(form.Button1(), Qt::LeftButton); });
    // windowHandle is null until the native window exists, so this action relies on running while
    // the box is shown.
    QTest::addRow("close box") << FormAction([](TAboutForm& form) { form.windowHandle()->close(); });
}

void AboutFormTest::eachWayOutCloses() {
    QFETCH(FormAction, action);
    // Twice: the box can be shown any number of times.
    for (int round = 0; round < 2; ++round) {
        bool rescued = false;
        // Must be queued before exec, which blocks; the zero timeout fires once the box's own
        // event loop is running.
        QTimer::singleShot(0, Form.get(), [&] {
            QVERIFY(Form->isVisible());
            action(*Form);
        });
        // Ends exec after 20 seconds if the action did not close the box, so that a failure is
        // reported instead of hanging the run. It is local to the round, so a round that ends in
        // time takes its timer with it.
        QTimer rescue;
        rescue.setSingleShot(true);
        connect(&rescue, &QTimer::timeout, Form.get(), [&] {
            rescued = true;
            Form->done(0);
        });
        rescue.start(20000);
        Form->exec();
        QVERIFY2(!rescued, "the box stayed open");
        QVERIFY(!Form->isVisible());
    }
}

void AboutFormTest::centredEachTimeItIsShown() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int round = 0; round < 2; ++round) {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        const QRect frame = Form->frameGeometry();
        // One pixel of difference is allowed because QRect::center rounds to whole pixels: a width
        // of 352 starting at 0 has its centre at 175.
        QVERIFY2(qAbs(frame.center().x() - screen.center().x()) <= 1, qPrintable(QString::number(frame.x())));
        QVERIFY2(qAbs(frame.center().y() - screen.center().y()) <= 1, qPrintable(QString::number(frame.y())));
        // Without this move the second round would pass even if the box were centred on its first
        // showing only.
        Form->move(10, 10); // as if dragged aside
        Form->hide();
    }
}

void AboutFormTest::textCannotBeFocusedOrSelected() {
    Form->show();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    QPlainTextEdit* memo = Form->Memo1();
    QCOMPARE(memo->focusPolicy(), Qt::NoFocus);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(!memo->isEnabled()); // through the disabled panel

    QWidget* viewport = memo->viewport();
    // Each gesture would select something in an ordinary text field: a double click a word, a drag
    // a range, Ctrl+A everything. Ctrl+A goes to the focused widget, which must still be the OK
    // button.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(viewport, QPoint(200, 80));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 80));
    QTest::keyClick(Form->focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!memo->textCursor().hasSelection());
    QVERIFY(!memo->hasFocus());
    QCOMPARE(Form->focusWidget(), Form->Button1());
}

void AboutFormTest::textLinesFitWithoutWrapping() {
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    QTextDocument* document = Form->Memo1()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.layout());
        // One block is one line of the text; a line count above 1 means that it was wrapped to the
        // panel's width.
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
    // All seven lines are visible without scrolling.
    const QRectF last = document->documentLayout()->blockBoundingRect(document->lastBlock());
    QVERIFY(last.bottom() <= Form->Memo1()->viewport()->height());
}

// The memo sits in a disabled panel, where Qt would normally grey the text, so the test looks at
// the pixels actually drawn.
void AboutFormTest::textIsDrawnInTheNormalTextColour() {
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    const QImage image = Form->Memo1()->grab().toImage();
    const QColor text = velmora::platform::ResolveColor(velmora::engine::clWindowText);
    const QColor face = velmora::platform::ResolveColor(velmora::engine::clBtnFace);
    // Starts at the largest possible distance, 765, the sum of the three channel differences. With
    // black text a pixel of (20, 20, 20) gives 60 and passes the limit of 90, which leaves room
    // for smoothed edges; a mid grey of (128, 128, 128) gives 384 and fails.
    int closest = 255 * 3;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            closest = std::min(closest, qAbs(c.red() - text.red()) + qAbs(c.green() - text.green()) +
                                            qAbs(c.blue() - text.blue()));
        }
    }
    QVERIFY2(closest < 90, qPrintable(QString("closest to the text colour: %1").arg(closest)));
    // Two pixels in from the bottom right corner there is no text, so this shows the background.
    QCOMPARE(QColor(image.pixel(image.width() - 2, image.height() - 2)).name(), face.name());
}

// The frame is two one-pixel rectangles, the highlight one pixel right of and below the shadow.
// Shadow runs from (8, 8) to (343, 135) and highlight from (9, 9) to (344, 136), so each corner is
// checked for both.
void AboutFormTest::bevelIsALoweredFrameBehindTheIcon() {
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    const QImage image = Form->grab().toImage();
    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)).name(); };
    const QColor shadow = velmora::platform::ResolveColor(velmora::engine::clBtnShadow);
    const QColor light = velmora::platform::ResolveColor(velmora::engine::clBtnHighlight);
    // Bevel1 covers x 8..344 and y 8..136.
    QCOMPARE(at(8, 8), shadow.name());
    QCOMPARE(at(343, 8), shadow.name());
    QCOMPARE(at(8, 135), shadow.name());
    QCOMPARE(at(343, 135), shadow.name());
    QCOMPARE(at(9, 9), light.name());
    QCOMPARE(at(344, 136), light.name());
    QCOMPARE(at(344, 9), light.name());
    QCOMPARE(at(9, 136), light.name());
    // Just inside both lines the form's own background must show: the bevel draws a frame and
    // fills nothing.
    QCOMPARE(at(100, 10), Form->palette().color(QPalette::Window).name());
    // The icon lies on top of the bevel: its face is white in the middle.
    QCOMPARE(at(35, 44), QColor(Qt::white).name());
}

QTEST_MAIN(AboutFormTest)
#include "tst_about_form.moc"
