// The clock window: geometry and shape, the tick, activity colours, closing, the pop-up menu and
// its shortcuts, New, dragging, Tab cycling, the Configure command and the first clock.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <memory>
#include <stdexcept>

#include "clock/bevel.h"
#include "clock/label3d.h"
#include "clock/panel.h"
#include "clock/threaded_timer.h"
#include "clock_test_support.h"
#include "config/win95_color_button.h"
#include "config_form_controls.h"
#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "engine/errors.h"
#include "engine/texts.h"
#include "engine/zone_list.h"
#include "platform/colors.h"
#include "platform/metrics.h"
#include "quiet_platform_notes.h"
#include "scoped_environment.h"
#include "zones.h"

using namespace velmora;
using velmora::test::Controls;
using velmora::test::FakeOwner;
using velmora::test::Seams;
using velmora::test::WhenDialogShown;

namespace {

using namespace velmora::test::zones;

// Counts the paints and geometry changes of a window and all its controls.
class RepaintCounter : public QObject {
public:
    // Nothing resets the two counters, so a test reads them as totals since construction. A test
    // that wants a quiet start flushes pending events before it builds the counter.
    int Paints = 0;
    int Relayouts = 0;

    // The filter goes on the window and on the controls that exist now, at every depth, since
    // findChildren searches recursively. A control made afterwards would go uncounted, so the
    // counter is built once the clock is complete. Qt drops the filters when the counter is
    // destroyed.
    explicit RepaintCounter(QWidget* root) {
        root->installEventFilter(this);
        for (QWidget* child : root->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints;
        }
        // Moves and resizes share one counter because the tests only ask whether the layout was
        // touched. A control that is both moved and resized adds two.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            ++Relayouts;
        }
        // False passes the event on to its control. Returning true would swallow the paint or
        // resize, and the counter would change the behaviour it measures.
        return false;
    }
};

// Records what a window and its controls paint, in the window's coordinates.
class PaintLog : public QObject {
public:
    // The window is not owned. It has to be the root of the watched controls, because mapTo() in
    // the filter converts only towards a parent.
    QWidget* const Window;
    QList<QPair<QWidget*, QRect>> Painted;

    explicit PaintLog(QWidget* window) : Window(window) {
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The cast holds because the constructor installs this filter on widgets and on
            // nothing else.
            auto* widget = static_cast<QWidget*>(watched);
            const QRect area = static_cast<QPaintEvent*>(event)->rect();
            // A paint event's rectangle is in the painting control's own coordinates. Only its
            // corner needs mapping: a 10 by 8 area at (3, 2) in a control placed at (12, 1) is
            // logged as 10 by 8 at (15, 3).
            Painted.append({widget, QRect(widget->mapTo(Window, area.topLeft()), area.size())});
        }
        return false;
    }
};

// Expected colours are resolved through the platform layer instead of being written as numbers, so
// the pixel tests follow whatever the named system colours resolve to on the machine at hand.
QColor Scheme(engine::TColor color) {
    return platform::ResolveColor(color);
}

// Pixels compare as plain RGB values.
QRgb Pixel(const QImage& image, int x, int y) {
    // The mask drops the alpha byte, so 0xFF0000FF becomes 0x0000FF. A grabbed image with an alpha
    // channel and a resolved colour then compare by red, green and blue alone.
    return image.pixel(x, y) & 0xFFFFFFu;
}
QRgb Rgb(engine::TColor color) {
    return Scheme(color).rgb() & 0xFFFFFFu;
}

} // namespace

// Qt Test runs each slot once per row of its _data function, with init() and cleanup() around
// every run. Seams, owner and dialog are therefore new for each row, and a test may change the
// clock reading or the dialog's page without putting them back.
class ClockFormTest : public QObject {
    Q_OBJECT

private:
    // Declared before the owner, so that plain destruction of the fixture also releases the owner
    // first and the seams last, the order cleanup() follows.
    std::unique_ptr<Seams> FSeams;
    std::unique_ptr<FakeOwner> FOwner;

    // The clock that comes back has its settings applied and its first texts set, but it is hidden
    // and its timer is off. Tests drive it by calling the tick handler, or start it themselves
    // with StartClock() or ShowClock().
    TClockForm* MakeClock(std::int32_t zone, const std::string& caption, bool hour24 = false,
                          bool showSeconds = false) {
        return velmora::test::MakeLoadedClock(*FOwner, zone, caption, hour24, showSeconds);
    }

    // Only target among the clocks is visible.
    bool OnlyVisible(const TClockForm* target) const {
        // Each clock's visibility is compared with whether it is the target, so both a hidden
        // target and a second visible clock fail. With a null target no clock matches, and the
        // function then checks that none is visible.
        for (const TClockForm* clock : FOwner->List) {
            if (clock->isVisible() != (clock == target)) {
                return false;
            }
        }
        return true;
    }

private slots:
    void initTestCase() { velmora::test::QuietPlatformNotes(); }

    // The seams are set up before the owner, whose clocks take their readings from FSeams->Clock.
    void init() {
        FSeams = std::make_unique<Seams>();
        FOwner = std::make_unique<FakeOwner>();
    }

    void cleanup() {
        // The reverse of init(): the owner goes while the seams still exist.
        FOwner.reset();
        FSeams.reset();
    }

    // --- The information line's tool tip --------------------------------------------------------

    void informationLineTipGivesTheNextChange_data() {
        // The day column selects the reading: 25 makes the test switch to 25 April, while 10 keeps
        // the seam's own date of 10 March.
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("tip");
        // The day count runs from the reading's date: 21 days are left in March after the 10th,
        // and 28 more lead to 28 April, which makes 49. From 25 April it is 3, close enough for
        // the two extra lines about the gap to local time.
        QTest::addRow("London weeks ahead: the change alone")
            << London << 10 << "Clocks go forward 1 hour on Sunday 28 April 2024 at 01:00 (in 49 days)";
        // The machine runs on UTC: the clock's gap to it before and after.
        QTest::addRow("London within the week: the gaps as well")
            << London << 25
            << "Clocks go forward 1 hour on Sunday 28 April 2024 at 01:00 (in 3 days)\n"
               "Before the change: same time as local time\nAfter the change: 1 hour ahead of local time";
        QTest::addRow("Bombay without changes: no tip") << Bombay << 10 << "";
    }

    void informationLineTipGivesTheNextChange() {
        QFETCH(int, zone);
        QFETCH(int, day);
        QFETCH(QString, tip);
        // qgetenv() returns a null array for an unset variable and an empty one for a variable set
        // to nothing. The guard below needs that difference to decide between unsetting TZ and
        // writing the old value back.
        const QByteArray oldTz = qgetenv("TZ");
        qputenv("TZ", "UTC");
        // A failed QVERIFY or QCOMPARE returns from the function at once. The guard restores TZ on
        // that path too, so that one failing row does not change the zone under the rows that
        // follow.
        const auto restoreTz = qScopeGuard([&oldTz] { oldTz.isNull() ? qunsetenv("TZ") : qputenv("TZ", oldTz); });
        if (day == 25) { // Thursday 25 April 2024; otherwise Sunday 10 March
            FSeams->Clock.Reading.Month = 4;
            FSeams->Clock.Reading.Day = 25;
            // The weekday is not worked out from the date, so it is set along with it. Sunday
            // counts as 0, which makes Thursday 4.
            FSeams->Clock.Reading.Weekday = 4;
        }
        TClockForm* clock = MakeClock(zone, "$CITY");
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        const QPoint inside = clock->InfoLabel->rect().center();
        // The help event goes straight to the label, without the hover delay of a real pointer. It
        // carries the position twice: in the label's coordinates, and on the screen.
        QHelpEvent help(QEvent::ToolTip, inside, clock->InfoLabel->mapToGlobal(inside));
        QApplication::sendEvent(clock->InfoLabel, &help);
        if (tip.isEmpty()) {
            QVERIFY(!QToolTip::isVisible());
        } else {
            QTRY_COMPARE(QToolTip::text(), tip);
        }
        // Over the time strip the clock has no tip.
        QToolTip::hideText();
        // Hiding a tip can take effect with a short delay, hence the wait. Without it the last
        // check could still see the information line's tip and blame the time strip for it.
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint onTime = clock->TimeLabel->rect().center();
        QHelpEvent timeHelp(QEvent::ToolTip, onTime, clock->TimeLabel->mapToGlobal(onTime));
        QApplication::sendEvent(clock->TimeLabel, &timeHelp);
        QVERIFY(!QToolTip::isVisible());
    }

    // --- Geometry and shape ---------------------------------------------------------------------

    void geometry_data() {
        QTest::addColumn<QString>("caption");
        // The last two columns are expectations, not settings: whether the window has an
        // information area, and whether its line is what decides the width.
        QTest::addColumn<bool>("infoArea");
        QTest::addColumn<bool>("lineWiderThanTime");
        QTest::addRow("short information line") << "$CITY" << true << false;
        QTest::addRow("empty template: only the time strip") << "" << false << false;
        QTest::addRow("information line wider than the time")
            << "$DATE, ($GMT) $CITY and a good deal more text" << true << true;
    }

    void geometry() {
        QFETCH(QString, caption);
        QFETCH(bool, infoArea);
        QFETCH(bool, lineWiderThanTime);
        TClockForm* clock = MakeClock(London, caption.toStdString());
        const int c = clock->CaptionHeight();
        QCOMPARE(c, platform::CaptionHeight());
        // With an information area the window is two caption heights and two pixels high,
        // otherwise one caption height and one pixel. For a caption height of 18 that gives 38 and
        // 19, and the time panel inside is 17 high.
        QCOMPARE(clock->height(), infoArea ? 2 * c + 2 : c + 1);
        QCOMPARE(clock->TimePanel->height(), c - 1);

        const QFontMetrics regular(platform::FormFont());
        const int amWidth = regular.horizontalAdvance(QStringLiteral("00:00:00 AM"));
        const int lineWidth = regular.horizontalAdvance(clock->InfoLabel->Caption());
        // Text widths depend on the machine's font, so the row's own premise is checked first. If
        // the long line did not exceed the time's width here, the width check below would test the
        // wrong branch.
        QCOMPARE(lineWidth > amWidth + 12, lineWiderThanTime);
        // The window is 33 pixels wider than the larger of two widths: the line's, and the time's
        // plus 12. If the time measures 70, a line of 60 gives 70 + 12 + 33 = 115 and a line of
        // 200 gives 233.
        QCOMPARE(clock->width(), lineWiderThanTime ? lineWidth + 33 : amWidth + 12 + 33);

        // The time tab: activity strip 12 wide, then room for "00:00:00 PM" in the regular font.
        const int labelWidth = regular.horizontalAdvance(QStringLiteral("00:00:00 PM")) + 32;
        QCOMPARE(clock->TimeLabel->width(), labelWidth);
        QCOMPARE(clock->WindowPanel->width(), 12);
        QCOMPARE(clock->TabWidth(), labelWidth + 12);
        // isHidden() reports the panel's own flag, while isVisible() would be false for every
        // panel here because the window has not been shown. Either a hidden panel or one of zero
        // height counts as no information area.
        QCOMPARE(!clock->InfoPanel->isHidden() && clock->InfoPanel->height() > 0, infoArea);
    }

    void timeLabelWidthIsFixedAcrossFormats() {
        TClockForm* clock = MakeClock(London, "$CITY");
        const int width = clock->TimeLabel->width();
        const int tab = clock->TabWidth();
        // The order follows the nested loops below: the 12-hour forms without and with seconds,
        // then the 24-hour forms. Changing the nesting means reordering this list.
        const QStringList expected = {"02:05 PM", "02:05:09 PM", "14:05", "14:05:09"};
        int i = 0;
        for (bool hour24 : {false, true}) {
            for (bool seconds : {false, true}) {
                clock->Settings().Hour24 = hour24;
                clock->Settings().ShowSeconds = seconds;
                clock->ApplySettings();
                QCOMPARE(clock->TimeLabel->Caption(), expected.at(i++));
                // The label and the tab keep their widths although "14:05" is much shorter than
                // "02:05:09 PM". The window's shape is cut to the tab, so a width that followed
                // the text would no longer match the mask.
                QCOMPARE(clock->TimeLabel->width(), width);
                QCOMPARE(clock->TabWidth(), tab);
            }
        }
    }

    void regionIsATab() {
        TClockForm* clock = MakeClock(London, "$CITY");
        const int c = clock->CaptionHeight();
        // The tab's width is also the first column outside it, so x - 1 must lie in the mask and x
        // must not, on the top row as well as on the tab's last row.
        const int x = clock->TabWidth();
        const QRegion mask = clock->mask();
        QVERIFY(!mask.isEmpty());
        // The tab: columns 0 .. x - 1 above row c.
        QVERIFY(mask.contains(QPoint(0, 0)));
        QVERIFY(mask.contains(QPoint(x - 1, 0)));
        QVERIFY(mask.contains(QPoint(x - 1, c - 1)));
        QVERIFY(!mask.contains(QPoint(x, 0)));
        QVERIFY(!mask.contains(QPoint(x, c - 1)));
        QVERIFY(!mask.contains(QPoint(clock->width() - 1, 0)));
        // The information area: the window's whole width from row c down to its bottom.
        QVERIFY(mask.contains(QPoint(x, c)));
        QVERIFY(mask.contains(QPoint(clock->width() - 1, c)));
        QVERIFY(mask.contains(QPoint(0, clock->height() - 1)));
        QVERIFY(mask.contains(QPoint(clock->width() - 1, clock->height() - 1)));
        // It reaches to the screen's right edge, so a wider window is not cut.
        QVERIFY(mask.contains(QPoint(platform::ScreenSize().width() - 1, c)));
        QVERIFY(!mask.contains(QPoint(platform::ScreenSize().width(), c)));

        // Made once: neither the width nor the height rebuilds it.
        clock->Settings().CaptionString2 = "";
        // An empty template takes the information area away and shrinks the window from 2c + 2 to
        // c + 1. The mask must still equal the earlier one, although it now reaches below the
        // window's bottom edge.
        clock->ApplySettings();
        QCOMPARE(clock->mask(), mask);
    }

    void rendersPanelsAndBevels() {
        TClockForm* clock = MakeClock(London, "$CITY");
        // A colour set by the test itself tells the time strip apart from the system colours
        // sampled around it.
        clock->SetTimeColor(engine::clBlue);
        // grab() renders the window and its controls into an image without showing it, so neither
        // a window manager nor another window can affect the pixels.
        const QImage image = clock->grab().toImage();
        const int c = clock->CaptionHeight();
        const int x = clock->TabWidth();
        const int w = clock->width();
        const int h = clock->height();
        const QRgb light = Rgb(engine::clBtnHighlight);
        const QRgb dark = Rgb(engine::clBtnShadow);
        QCOMPARE(Pixel(image, 0, 0), light); // the window's raised frame
        // The light left edge is sampled one row above the bottom, because the bottom row belongs
        // to the dark edge, which the check of (5, h - 1) covers.
        QCOMPARE(Pixel(image, 0, h - 2), light);
        QCOMPARE(Pixel(image, w - 1, c + 2), dark);
        QCOMPARE(Pixel(image, 5, h - 1), dark);
        QCOMPARE(Pixel(image, 5, c / 2), Rgb(engine::clActiveCaption)); // activity strip
        QCOMPARE(Pixel(image, x - 4, 2), Rgb(engine::clBlue));          // time strip behind the text
        // The tab's raised edge takes its last two columns, light at x - 2 and dark at x - 1. This
        // is why the strip's own colour is sampled further left, at x - 4.
        QCOMPARE(Pixel(image, x - 2, c / 2), light);                    // raised edge of the tab
        QCOMPARE(Pixel(image, x - 1, c / 2), dark);
        QCOMPARE(Pixel(image, 20, c), light);                         // raised line under the strip
        QCOMPARE(Pixel(image, w - 3, c + 2), Rgb(engine::clBtnFace)); // information area
    }

    // The default colours under the desktop's own palette: the active and the inactive strip stand
    // apart from each other and from the tab; a user's colours are drawn exactly as chosen.
    void stripColoursStandApart() {
        // The distance is the sum of the three channel differences, out of 765. Greys of 100 and
        // 120 differ by 60 and are too close, while 100 and 130 differ by 90 and pass.
        const auto apart = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) >= 80;
        };
        TClockForm* clock = MakeClock(London, "$CITY");
        // The comparison only means something for the default colours, so the test first makes
        // sure that the clock still carries the default time colour.
        QCOMPARE(clock->Settings().TimeColor, engine::cl3DDkShadow);
        const int c = clock->CaptionHeight();
        const int x = clock->TabWidth();
        // The handlers are called directly, so the strip's colour does not depend on whether the
        // test machine gives this hidden window the focus.
        clock->FormActivate(clock);
        const QImage active = clock->grab().toImage();
        clock->FormDeactivate(clock);
        const QImage inactive = clock->grab().toImage();
        const QRgb activeStrip = Pixel(active, 5, c / 2);
        const QRgb inactiveStrip = Pixel(inactive, 5, c / 2);
        const QRgb tab = Pixel(active, x - 4, 2);
        // The tab's colour is taken from the active image, and the next line requires the inactive
        // image to match it: only the activity strip may change with the focus.
        QCOMPARE(Pixel(inactive, x - 4, 2), tab);
        QVERIFY2(apart(activeStrip, inactiveStrip),
                 qPrintable(QColor(activeStrip).name() + QColor(inactiveStrip).name()));
        QVERIFY2(apart(activeStrip, tab), qPrintable(QColor(activeStrip).name() + QColor(tab).name()));
        QVERIFY2(apart(inactiveStrip, tab), qPrintable(QColor(inactiveStrip).name() + QColor(tab).name()));

        const engine::TColor back = engine::RgbColor(118, 118, 118);
        const engine::TColor fore = engine::RgbColor(250, 251, 0);
        clock->SetTimeColor(back);
        clock->SetTimeFontColor(fore);
        const QImage own = clock->grab().toImage();
        // The expected value is written with qRgb() and not through Scheme(), so a resolver that
        // adjusted a user's colour would be noticed.
        QCOMPARE(Pixel(own, x - 4, 2), qRgb(118, 118, 118) & 0xFFFFFFu);
        bool foreDrawn = false;
        // Font smoothing blends the edges of the letters, and where a full-coloured pixel lies
        // depends on the font. The search therefore accepts one exact match anywhere in the time
        // strip, right of the 12-pixel activity strip and left of the tab's edge, and stops there.
        for (int y = 0; y < c - 1 && !foreDrawn; ++y) {
            for (int column = 12; column < x - 2 && !foreDrawn; ++column) {
                foreDrawn = Pixel(own, column, y) == (qRgb(250, 251, 0) & 0xFFFFFFu);
            }
        }
        QVERIFY(foreDrawn);
    }

    // --- The tick -------------------------------------------------------------------------------

    void tickUpdatesBothLabels() {
        // The reading is 14:05 UTC and Bombay is 5:30 ahead, so the clock shows 19:35, which is
        // 07:35 PM, still on 10 March.
        TClockForm* clock = MakeClock(Bombay, "$CITY $DAY $SHORTMONTH");
        QCOMPARE(clock->TimeLabel->Caption(), QStringLiteral("07:35 PM"));
        QCOMPARE(clock->InfoLabel->Caption(), QStringLiteral("Bombay 10 Mar"));

        // The next reading crosses midnight in Bombay; the machine's bias comes with each reading.
        FSeams->Clock.Reading.Hour = 18;
        // 18:40 UTC plus 5:30 is 24:10, so the time turns to 12:10 AM and the date in the line has
        // to move on to the 11th in the same tick.
        FSeams->Clock.Reading.Minute = 40;
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        QCOMPARE(clock->TimeLabel->Caption(), QStringLiteral("12:10 AM"));
        QCOMPARE(clock->InfoLabel->Caption(), QStringLiteral("Bombay 11 Mar"));

        // The bias is the number of minutes to add to the machine's time to reach UTC. Here 18:40
        // less 330 minutes is 13:10 UTC, and Bombay's 5:30 on top leads back to 18:40 on the 10th.
        // A bias remembered from an earlier reading would show a different time.
        FSeams->Clock.Reading.BiasMinutes = -330; // the machine itself now runs on Indian time
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        QCOMPARE(clock->TimeLabel->Caption(), QStringLiteral("06:40 PM"));
        QCOMPARE(clock->InfoLabel->Caption(), QStringLiteral("Bombay 10 Mar"));
    }

    void tickRefitsWidthAsTheLineGrows() {
        TClockForm* clock = MakeClock(London, "$WEEKDAY");
        const int narrow = clock->width();
        const int tab = clock->TabWidth();
        // The template is changed without ApplySettings(), so the new width can come only from the
        // tick, which expands the template anew and fits the window to the result.
        clock->Settings().CaptionString2 = "$WEEKDAY, a line far wider than any time text could be";
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        const QFontMetrics regular(platform::FormFont());
        QCOMPARE(clock->width(), regular.horizontalAdvance(clock->InfoLabel->Caption()) + 33);
        QVERIFY(clock->width() > narrow);
        QCOMPARE(clock->TabWidth(), tab);
    }

    // A template of megabytes: only the start of its line that the widest screen can show is
    // expanded, measured, handed to the label and painted; the stored template stays whole.
    void hugeTemplateShowsWhatTheScreenCanShow() {
        TClockForm* clock = MakeClock(London, "$CITY");
        std::string huge = "$WEEKDAY ";
        // The 4 MiB of letters stand between the two placeholders, so a line cut at the screen's
        // width includes the first one and does not reach the second.
        huge.append(4 * 1024 * 1024, 'w');
        huge.append(" $DATE");
        clock->Settings().CaptionString2 = huge;
        // A marker: expanding "$DATE" would replace this text. Finding it unchanged after the tick
        // shows that the template was not expanded as far as its end.
        clock->Settings().DateString = "an old date";
        clock->ThreadedTimerTimer(clock->ThreadedTimer);

        const int screen = platform::LargestScreenSize().width();
        const QFontMetrics regular(platform::FormFont());
        const QString shown = clock->InfoLabel->Caption();
        QVERIFY(shown.startsWith(QStringLiteral("Sunday www")));
        // Together the two bounds pin down the cut: the line shown fits the largest screen, and
        // one more letter would not. The letter added is the one that follows in the template.
        QVERIFY(regular.horizontalAdvance(shown) <= screen);
        QVERIFY(regular.horizontalAdvance(shown + QLatin1Char('w')) > screen); // as much as fits
        QCOMPARE(clock->width(), regular.horizontalAdvance(shown) + 33);
        QCOMPARE(clock->Settings().CaptionString2, huge);
        QCOMPARE(clock->Settings().DateString, std::string("an old date")); // its "$DATE" never shows

        // A second tick with the same reading must arrive at the same cut, and the grab below then
        // paints the window at that width.
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        QCOMPARE(clock->InfoLabel->Caption(), shown);
        const QImage image = clock->grab().toImage();
        QCOMPARE(image.width(), clock->width());
    }

    void unchangedTickDoesNotRepaint() {
        TClockForm* clock = MakeClock(London, "$DATE, ($GMT) $CITY", false, true);
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        // Showing the window leaves paints and layout work in the queue. They are delivered before
        // the counter exists, or they would be counted as the work of the unchanged tick.
        test::FlushEvents();

        RepaintCounter counter(clock);
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        test::FlushEvents();
        QCOMPARE(counter.Paints, 0);
        QCOMPARE(counter.Relayouts, 0);

        // The counter does see a change after the same flush: the next second repaints the time.
        FSeams->Clock.Reading.Second += 1;
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        test::FlushEvents();
        QVERIFY(counter.Paints > 0);
        QTRY_VERIFY(counter.Paints > 0);
        QCOMPARE(counter.Relayouts, 0);
    }

    // Unless scripts ask for them, the texts stay out of the window's properties: a tick that
    // changes the time sends the window system its pixels and nothing else.
    void ticksPublishNoTextsUnlessAsked() {
        TClockForm* clock = nullptr;
        {
            // The variable is held unset only while the clock is made, whatever the caller's
            // environment says. The clock therefore has to settle the question during its
            // creation, not at each tick.
            const test::ScopedEnvironment publish("VELMORA_PUBLISH_TEXTS", nullptr);
            clock = MakeClock(London, "$DATE, ($GMT) $CITY", true, true);
        }
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        int published = 0;
        // The texts are published as the window's icon text, so its change signal counts the
        // publications.
        connect(clock, &QWidget::windowIconTextChanged, clock, [&published] { ++published; });
        const QString before = clock->TimeLabel->Caption();
        FSeams->Clock.Reading.Second += 1;
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        test::FlushEvents();
        // The caption must have changed, otherwise the zero count below would merely show that
        // nothing happened.
        QVERIFY(clock->TimeLabel->Caption() != before);
        QCOMPARE(published, 0);
        QVERIFY(clock->windowIconText().isEmpty());
    }

    // The window is see-through outside its tab only where a Wayland compositor would ignore the
    // shape; an X server cuts the window to it, and an opaque one repaints for less.
    void seeThroughOnlyOnWayland_data() {
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<bool>("seeThrough");
        QTest::addRow("X11 session") << QByteArray() << false;
        QTest::addRow("Wayland session, on XWayland") << QByteArrayLiteral("wayland-0") << true;
    }
    void seeThroughOnlyOnWayland() {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(bool, seeThrough);
        TClockForm* clock = nullptr;
        {
            // An empty value in the data row is passed as a null pointer, to stand for a session
            // without the variable. It is held only while the clock is made, since translucency
            // has to be chosen before the native window exists.
            const test::ScopedEnvironment wayland("WAYLAND_DISPLAY",
                                                  waylandDisplay.isEmpty() ? nullptr : waylandDisplay.constData());
            clock = MakeClock(London, "$CITY");
        }
        QCOMPARE(clock->testAttribute(Qt::WA_TranslucentBackground), seeThrough);
    }

    // What a tick may leave alone: when only the time changed, it paints the time label's pixels
    // and nothing else (not the information line) and, where scripts asked for the texts, publishes
    // them once; when nothing changed, it publishes nothing (no property reaches the window system).
    void timeOnlyTickPaintsOnlyTheTime() {
        TClockForm* clock = nullptr;
        {
            // Publishing is switched on for this clock only, while it is made, so the test can
            // count the signal on the very ticks whose painting it watches.
            const test::ScopedEnvironment publish("VELMORA_PUBLISH_TEXTS", "1");
            clock = MakeClock(London, "$DATE, ($GMT) $CITY", true, true);
        }
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        test::FlushEvents();
        const QString info = clock->InfoLabel->Caption();
        const QRegion mask = clock->mask();
        int published = 0;
        connect(clock, &QWidget::windowIconTextChanged, clock, [&published] { ++published; });
        PaintLog log(clock);

        // First a tick with the same reading: it may neither publish nor paint. The log is still
        // empty afterwards, so whatever it holds later comes from the second tick.
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        test::FlushEvents();
        QCOMPARE(published, 0);
        QVERIFY(log.Painted.isEmpty());

        FSeams->Clock.Reading.Second += 1;
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        test::FlushEvents();
        QTRY_VERIFY(!log.Painted.isEmpty());
        QCOMPARE(clock->InfoLabel->Caption(), info);
        QCOMPARE(published, 1);
        // The published text is the time, a tab character and the information line, in that order,
        // so a script can split it at the tab.
        QCOMPARE(clock->windowIconText(), clock->TimeLabel->Caption() + QLatin1Char('\t') + info);
        // The label's rectangle is expressed in the window's coordinates, the same system in which
        // PaintLog stores its areas.
        const QRect timeArea(clock->TimeLabel->mapTo(clock, QPoint(0, 0)), clock->TimeLabel->size());
        // Controls behind the label may have to paint beneath it, so the log may name other
        // widgets too. What counts is that their areas stay inside the label's rectangle and that
        // the information line and its panel do not appear.
        for (const auto& [widget, area] : log.Painted) {
            QVERIFY2(widget != clock->InfoLabel && widget != clock->InfoPanel, qPrintable(widget->objectName()));
            QVERIFY2(timeArea.contains(area),
                     qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                    .arg(QString::fromLatin1(widget->metaObject()->className()))
                                    .arg(area.x())
                                    .arg(area.y())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
        QCOMPARE(clock->mask(), mask);
    }

    void timerTicksOnceStarted() {
        TClockForm* clock = MakeClock(London, "$CITY", true, true);
        QVERIFY(!clock->ThreadedTimer->Enabled());
        // Before the first scheduled tick the timer holds its starting interval of 200 ms. Only a
        // tick run by the timer's handler replaces it with one worked out from the reading.
        QCOMPARE(clock->ThreadedTimer->Interval(), std::uint16_t{200});
        clock->StartClock();
        QVERIFY(clock->ThreadedTimer->Enabled());
        // The seam's clock does not advance by itself, and nothing here calls the handler. The new
        // second can therefore reach the label only through a tick of the running timer.
        FSeams->Clock.Reading.Second = 30;
        QTRY_COMPARE(clock->TimeLabel->Caption(), QStringLiteral("14:05:30"));
    }

    // --- Tick schedule --------------------------------------------------------------------------

    // Each tick of the timer sets the sleep to the next possible change of the text, from the
    // milliseconds of the reading it showed.
    void tickSchedulesTheNextChange_data() {
        QTest::addColumn<bool>("showSeconds");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("millisecond");
        // The sleep is checked as a range, so a few milliseconds of margin past the boundary are
        // allowed: from .950 the next second is 50 ms away, and up to 60 is accepted.
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addRow("seconds: a reading at .950 sleeps about 50 ms") << true << 9 << 950 << 50 << 60;
        QTest::addRow("seconds: a reading at .003 sleeps to the next second") << true << 9 << 3 << 990 << 1000;
        QTest::addRow("no seconds: mid-minute still wakes within 1 s") << false << 9 << 500 << 500 << 1000;
        QTest::addRow("no seconds: the last second sleeps to the minute") << false << 59 << 950 << 50 << 60;
    }

    void tickSchedulesTheNextChange() {
        QFETCH(bool, showSeconds);
        QFETCH(int, second);
        QFETCH(int, millisecond);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        TClockForm* clock = MakeClock(London, "$CITY", true, showSeconds);
        FSeams->Clock.Reading.Second = second;
        FSeams->Clock.Reading.Millisecond = millisecond;
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        const int interval = clock->ThreadedTimer->Interval();
        QVERIFY2(interval >= lowest && interval <= highest, qPrintable(QString::number(interval)));

        // A tick run by hand (settings applied) does not move the timer's schedule.
        FSeams->Clock.Reading.Millisecond = 100;
        clock->ApplySettings();
        QCOMPARE(int(clock->ThreadedTimer->Interval()), interval);
    }

    // A step of the machine's clock, either way, shows at the next tick: nothing of the previous
    // reading is kept.
    void clockStepShowsAtTheNextTick_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("info");
        QTest::addRow("backwards within the second's minute") << 10 << 14 << 5 << 8 << "14:05:08"
                                                              << "Sunday";
        QTest::addRow("backwards an hour") << 10 << 13 << 5 << 9 << "13:05:09"
                                           << "Sunday";
        QTest::addRow("forwards a day (resume)") << 11 << 9 << 30 << 0 << "09:30:00"
                                                 << "Monday";
    }

    void clockStepShowsAtTheNextTick() {
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(QString, time);
        QFETCH(QString, info);
        TClockForm* clock = MakeClock(London, "$WEEKDAY", true, true);
        clock->show();
        // A tick at the old time comes first, so that there is a previous reading the clock could
        // wrongly hold on to.
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        QCOMPARE(clock->TimeLabel->Caption(), QStringLiteral("14:05:09"));

        engine::ClockReading& r = FSeams->Clock.Reading;
        r.Day = static_cast<std::uint16_t>(day);
        // Sunday the 10th gives 0 and Monday the 11th gives 1. The formula fits only the two days
        // used in the rows.
        r.Weekday = day - 10;
        r.Hour = hour;
        r.Minute = minute;
        r.Second = second;
        r.Millisecond = 400;
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        QCOMPARE(clock->TimeLabel->Caption(), time);
        QCOMPARE(clock->InfoLabel->Caption(), info);
        // The reading at .400 leaves 600 ms to the next second, and the upper bound allows for the
        // margin. The schedule is thus worked out from the stepped reading, whichever way the
        // clock jumped.
        QVERIFY(clock->ThreadedTimer->Interval() >= 600 && clock->ThreadedTimer->Interval() <= 610);
    }

    // While the clock set is hidden a tick keeps the schedule but neither paints nor lays out; the
    // texts are current as soon as the window is shown again.
    void hiddenClockDoesNoWorkAndShowsCurrentTexts() {
        TClockForm* clock = MakeClock(London, "$WEEKDAY", true, true);
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        clock->hide();
        // Events caused by showing and hiding are handled before the counter is built, so that it
        // sees only what the hidden tick does.
        QCoreApplication::processEvents();

        RepaintCounter counter(clock);
        engine::ClockReading& r = FSeams->Clock.Reading;
        r.Day = 11;
        r.Weekday = 1;
        r.Second = 30;
        r.Millisecond = 950;
        clock->ThreadedTimerTimer(clock->ThreadedTimer);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(counter.Paints, 0);
        QCOMPARE(counter.Relayouts, 0);
        QCOMPARE(clock->TimeLabel->Caption(), QStringLiteral("14:05:09")); // left for the show
        // The hidden tick still sets the sleep: from .950 it is about 50 ms. The timer therefore
        // stays aligned with the second while the window is away.
        QVERIFY(clock->ThreadedTimer->Interval() >= 50 && clock->ThreadedTimer->Interval() <= 60);

        // The second moves on from 30 to 31 after the hidden tick. Seeing 31 below proves that
        // showing the window takes a new reading and does not bring out the one the hidden tick
        // had.
        r.Second = 31;
        clock->show();
        // Brought up to date by the show itself, before anything is painted.
        QCOMPARE(counter.Paints, 0);
        QCOMPARE(clock->TimeLabel->Caption(), QStringLiteral("14:05:31"));
        QCOMPARE(clock->InfoLabel->Caption(), QStringLiteral("Monday"));
    }

    // --- Activity colour ------------------------------------------------------------------------

    void activityColour() {
        TClockForm* clock = MakeClock(London, "$CITY");
        QCOMPARE(clock->WindowPanel->Color(), engine::clActiveCaption);
        // The window events are sent by hand, so the colours are checked without a window manager.
        // A new clock starts with the active colour even before it has been shown.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(clock, &deactivate);
        QCOMPARE(clock->WindowPanel->Color(), engine::clInactiveCaption);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(clock, &activate);
        QCOMPARE(clock->WindowPanel->Color(), engine::clActiveCaption);
    }

    // --- Clock set bookkeeping ------------------------------------------------------------------

    void closeEnabledOnlyWithSeveralClocks() {
        TClockForm* first = MakeClock(London, "$CITY");
        QCOMPARE(FOwner->Count, 1);
        QVERIFY(!first->CloseClock->isEnabled());

        TClockForm* second = MakeClock(NewYork, "$CITY");
        // The extra parentheses are needed because the macro would otherwise take the comma inside
        // the braces as the start of another argument.
        QCOMPARE(FOwner->List, (QList<TClockForm*>{first, second}));
        QVERIFY(first->CloseClock->isEnabled());
        QVERIFY(second->CloseClock->isEnabled());

        TClockForm* third = MakeClock(Sydney, "$CITY");
        QCOMPARE(FOwner->Count, 3);
        for (TClockForm* clock : FOwner->List) {
            QVERIFY(clock->CloseClock->isEnabled());
        }

        // Closing one of three leaves Close on the other two.
        second->CloseClock->trigger();
        QCOMPARE(FOwner->List, (QList<TClockForm*>{first, third}));
        QCOMPARE(FOwner->Count, 2);
        QVERIFY(first->CloseClock->isEnabled());
        QVERIFY(third->CloseClock->isEnabled());

        // Closing one of two disables it on the one that remains.
        first->CloseClock->trigger();
        QCOMPARE(FOwner->List, QList<TClockForm*>{third});
        QVERIFY(!third->CloseClock->isEnabled());
        QCOMPARE(FOwner->QuitRequested, 0);

        // The last clock closes only from outside (Exit); that ends the program.
        QPointer<TClockForm> last(third);
        third->close();
        QCOMPARE(FOwner->Count, 0);
        QVERIFY(FOwner->List.isEmpty());
        QCOMPARE(FOwner->QuitRequested, 1);
        third->close(); // a second close before the release changes nothing
        QCOMPARE(FOwner->Count, 0);
        QCOMPARE(FOwner->QuitRequested, 1);
        // Deferred deletions wait for the event loop, which does not run between these lines, so
        // they are delivered explicitly before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(last.isNull());
    }

    void windowSystemCloseIsExit() {
        TClockForm* clock = MakeClock(London, "$CITY");
        QCloseEvent request;
        QCoreApplication::sendEvent(clock, &request);
        // Not spontaneous: a plain close from code closes the window ...
        QCOMPARE(FOwner->Count, 0);
        TClockForm* other = MakeClock(London, "$CITY");
        // ... while a request from the window system (its Alt+F4) runs Exit.
        QCloseEvent fromWindowSystem;
        // The spontaneous flag marks an event that came from the window system. It is all that
        // separates this request from the plain one above, and Qt's test helper class can set it.
        QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
        // notify() is used because sendEvent() clears the spontaneous flag before delivery, which
        // would turn this back into a plain close.
        QApplication::instance()->notify(other, &fromWindowSystem);
        QCOMPARE(FOwner->List, QList<TClockForm*>{other});
        // Exit runs once the request has returned, so that it can close this clock as well.
        QCOMPARE(FOwner->OwnerClosed, 0);
        QTRY_COMPARE(FOwner->OwnerClosed, 1);
    }

    // Exit from the tray while a clock's Configure dialog is open closes that clock too; it is
    // released only once its dialog has returned, and nothing of the dialog's is taken over.
    void exitWhileConfiguring() {
        // The test nests three steps: the Configure command blocks in its dialog, the dialog's
        // callback asks the owner to exit, and that closes the very clock whose command is still
        // running.
        TClockForm* clock = MakeClock(London, "$CITY");
        const engine::ClockSettings before = clock->Settings();
        const QPointer<TClockForm> alive(clock);
        FOwner->OnCloseOwner = [this] {
            // The loop runs over a copy, because each close takes its clock out of the owner's
            // list.
            const QList<TClockForm*> open = FOwner->List;
            for (TClockForm* c : open) {
                c->close();
            }
        };
        bool aliveDuringDialog = false;
        WhenDialogShown(FOwner->Dialog, [&](TConfigForm& dialog) {
            FOwner->CloseOwner();
            // Deferred deletions are delivered while the command is still on the stack. A clock
            // that had already asked to be deleted would go here, and the command would return
            // into a destroyed object.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveDuringDialog = !alive.isNull();
            // The dialog is even accepted with another zone. The clock is closed by then, so the
            // result must be dropped and its settings must keep the old zone.
            dialog.SelectZone(NewYork);
            dialog.accept();
        });
        clock->ConfigureClockClick(clock);
        QVERIFY(aliveDuringDialog);
        QCOMPARE(FOwner->Count, 0);
        QVERIFY(alive);
        QCOMPARE(clock->Settings().TimeZone, before.TimeZone);
        QVERIFY(!clock->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
    }

    // --- Menu and shortcuts ---------------------------------------------------------------------

    void menuItems() {
        TClockForm* clock = MakeClock(London, "$CITY");
        const QList<QAction*> items = clock->PopupMenu->actions();
        QCOMPARE(items.size(), 10);
        // The two lists run parallel to the menu's actions, with an empty caption marking a
        // separator. A new menu item needs an entry in both, and the count and the numbered checks
        // below change with it.
        const QStringList captions = {"&New",        "", "&Configure...", "About...", "", "&Plan a time\u2026",
                                      "Copy &times", "", "C&lose",        "E&xit"};
        const QStringList shortcuts = {"Ctrl+N", "", "Ctrl+C", "", "", "", "Ctrl+Shift+C", "", "Ctrl+F4", "Alt+F4"};
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->isSeparator(), captions[i].isEmpty());
            QCOMPARE(items[i]->text(), captions[i]);
            QCOMPARE(items[i]->shortcut().toString(), shortcuts[i]);
            if (!items[i]->isSeparator()) {
                // Some styles leave shortcuts out of context menus unless an action asks for them,
                // so each item has to ask.
                QVERIFY(items[i]->isShortcutVisibleInContextMenu());
            }
        }
        QCOMPARE(items[0], clock->NewClock);
        QCOMPARE(items[1], clock->N1);
        QCOMPARE(items[2], clock->ConfigureClock);
        QCOMPARE(items[3], clock->AboutVelmora);
        QCOMPARE(items[4], clock->N3);
        QCOMPARE(items[5], clock->PlanTime);
        QCOMPARE(items[6], clock->CopyTimes);
        QCOMPARE(items[7], clock->N2);
        QCOMPARE(items[8], clock->CloseClock);
        QCOMPARE(items[9], clock->ExitVelmora);
    }

    void rightClickAnywhereOpensTheMenu_data() {
        QTest::addColumn<QString>("control");
        QTest::addRow("information line") << "InfoLabel";
        QTest::addRow("time text") << "TimeLabel";
        QTest::addRow("activity strip") << "WindowPanel";
    }

    void rightClickAnywhereOpensTheMenu() {
        QFETCH(QString, control);
        TClockForm* clock = MakeClock(London, "$CITY");
        // The clock is placed away from the screen's edges. A menu that would not fit is shifted
        // by Qt, and the exact comparison of its position below would then fail.
        clock->move(200, 150);
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        // The casts give the branches of the conditional one common type, as the controls are of
        // different classes.
        QWidget* target = control == "InfoLabel"   ? static_cast<QWidget*>(clock->InfoLabel)
                          : control == "TimeLabel" ? static_cast<QWidget*>(clock->TimeLabel)
                                                   : static_cast<QWidget*>(clock->WindowPanel);
        const QPoint local(4, 4);
        QContextMenuEvent request(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
        QCoreApplication::sendEvent(target, &request);
        QTRY_VERIFY(clock->PopupMenu->isVisible());
        QCOMPARE(clock->PopupMenu->pos(), target->mapToGlobal(local));
        clock->PopupMenu->close();
    }

    // The menu opens when the right button comes up, at the pointer; the release that opens it runs
    // nothing, also after a drag. The keyboard's menu key opens it at once.
    void menuOpensOnTheRightButtonsRelease_data() {
        QTest::addColumn<QPoint>("travel");
        QTest::addRow("click") << QPoint(0, 0);
        QTest::addRow("drag down over where the items lie") << QPoint(20, 60);
        QTest::addRow("drag up") << QPoint(5, -8);
    }

    void menuOpensOnTheRightButtonsRelease() {
        QFETCH(QPoint, travel);
        TClockForm* clock = MakeClock(London, "$CITY");
        clock->move(200, 150);
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        int triggered = 0;
        for (QAction* item : clock->PopupMenu->actions()) {
            // Every item reports to one counter, so the test catches a release that runs a command
            // whichever item lies under the pointer.
            connect(item, &QAction::triggered, clock, [&triggered] { ++triggered; });
        }

        // The mouse events go to the native window handle and so take Qt's normal route, which
        // finds the control under the pointer and keeps it until the release. Positions are
        // therefore in window coordinates, which is why the label's point is mapped first.
        QWindow* window = clock->windowHandle();
        const QPoint press = clock->TimeLabel->mapTo(clock, QPoint(10, 6));
        QTest::mousePress(window, Qt::RightButton, {}, press);
        QCoreApplication::sendPostedEvents();
        // Checked between press and release: a menu that opened on the press would receive the
        // release itself and could run the item under the pointer.
        QVERIFY(!clock->PopupMenu->isVisible());
        QTest::mouseMove(window, press + travel);
        QTest::mouseRelease(window, Qt::RightButton, {}, press + travel);
        QTRY_VERIFY(clock->PopupMenu->isVisible());
        QCOMPARE(clock->PopupMenu->pos(), clock->mapToGlobal(press + travel));
        // Whatever the release still has queued is delivered before the count is read, so that a
        // late trigger would show up.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(triggered, 0);
        QCOMPARE(FOwner->OwnerClosed, 0);
        clock->PopupMenu->close();

        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(3, 3), clock->mapToGlobal(QPoint(3, 3)));
        QCoreApplication::sendEvent(clock, &key);
        // No wait here, unlike after the mouse release: the keyboard request has to open the menu
        // before sendEvent() returns.
        QVERIFY(clock->PopupMenu->isVisible());
        clock->PopupMenu->close();
        QCOMPARE(triggered, 0);
    }

    void shortcuts_data() {
        QTest::addColumn<int>("clocks");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clocksAfter");
        QTest::addColumn<int>("exits");
        QTest::addRow("Ctrl+N makes a clock") << 1 << int(Qt::Key_N) << int(Qt::ControlModifier) << 2 << 0;
        QTest::addRow("Ctrl+F4 closes one of two") << 2 << int(Qt::Key_F4) << int(Qt::ControlModifier) << 1 << 0;
        // Close is disabled while there is only one clock, and the shortcut of a disabled action
        // does nothing, so the count stays at 1.
        QTest::addRow("Ctrl+F4 does nothing on the only clock")
            << 1 << int(Qt::Key_F4) << int(Qt::ControlModifier) << 1 << 0;
        // The fake owner only counts the exit request and closes nothing by itself, so one clock
        // is still there afterwards.
        QTest::addRow("Alt+F4 exits") << 1 << int(Qt::Key_F4) << int(Qt::AltModifier) << 1 << 1;
    }

    void shortcuts() {
        QFETCH(int, clocks);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clocksAfter);
        QFETCH(int, exits);
        TClockForm* clock = nullptr;
        for (int i = 0; i < clocks; ++i) {
            clock = MakeClock(London, "$CITY");
        }
        clock->ShowClock();
        // Shortcuts reach the active window only, so the key waits for the activation. With two
        // clocks it is the last one made that is shown and receives it.
        QVERIFY(QTest::qWaitForWindowActive(clock));
        QTest::keyClick(clock, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(FOwner->Count, clocksAfter);
        QCOMPARE(FOwner->List.size(), clocksAfter);
        QCOMPARE(FOwner->OwnerClosed, exits);
    }

    void ctrlCOpensConfigure() {
        TClockForm* clock = MakeClock(London, "$CITY");
        clock->ShowClock();
        QVERIFY(QTest::qWaitForWindowActive(clock));
        bool shown = false;
        // The callback is set up before the key is pressed, because the dialog is modal and the
        // key click does not return until the dialog has closed.
        WhenDialogShown(FOwner->Dialog, [&shown](TConfigForm& dialog) {
            shown = true;
            Controls(dialog).CancelButton->click();
        });
        QTest::keyClick(clock, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(shown);
    }

    void aboutAndExit() {
        TClockForm* clock = MakeClock(London, "$CITY");
        clock->AboutVelmora->trigger();
        QCOMPARE(FOwner->AboutShown, 1);
        QCOMPARE(FOwner->OwnerClosed, 0);
        clock->ExitVelmora->trigger();
        QCOMPARE(FOwner->OwnerClosed, 1);
        QCOMPARE(FOwner->Count, 1);
    }

    // --- New ------------------------------------------------------------------------------------

    void newCopiesTheClock() {
        TClockForm* source = MakeClock(NewYork, "$CITY at home");
        // The source's own rule differs from the zone's default ...
        Controls(FOwner->Dialog).Start1ComboBox->setCurrentIndex(1); // "Last"
        Controls(FOwner->Dialog).Start2ComboBox->setCurrentIndex(2); // "March"
        // Applying takes the daylight rule from the dialog's page, so the two boxes changed above
        // become the source's own rule.
        source->ApplySettings();
        engine::ClockSettings& s = source->Settings();
        // These texts are set after ApplySettings() and deliberately disagree with the zone. The
        // checks on the copy then show where each value came from: the zone's caption from the
        // zone list, the others from the source.
        s.TimeZoneCaption = "(GMT -05:00) Somewhere Else";
        s.GMTString = "GMT -05:00";
        s.CityString = "Somewhere Else";
        s.DateString = "an old date";
        s.Hour24 = true;
        s.ShowSeconds = true;
        source->SetTimeColor(engine::clRed);
        source->SetTimeFontColor(engine::clLime);
        // ... and the page shows the default again when New runs.
        FOwner->Dialog.TimeZoneListBoxClick();
        // Makes sure the source's rule and the page's really differ; otherwise the check on the
        // copy's rule could not tell which of them New had used.
        QVERIFY(s.DstInfo != FOwner->Dialog.RulePage().RebuildDstInfo(NewYork));

        source->NewClock->trigger();
        QCOMPARE(FOwner->Count, 2);
        TClockForm* copy = FOwner->List.last();
        QVERIFY(copy != source);
        const engine::ClockSettings& n = copy->Settings();
        QCOMPARE(n.TimeZone, NewYork);
        QCOMPARE(n.TimeZoneCaption, std::string("(GMT -05:00) New York"));
        QCOMPARE(n.CaptionString, s.CaptionString);
        QCOMPARE(n.CaptionString2, s.CaptionString2);
        QCOMPARE(n.GMTString, s.GMTString);
        QCOMPARE(n.CityString, s.CityString);
        QCOMPARE(n.DateString, s.DateString);
        QVERIFY(n.Hour24);
        QVERIFY(n.ShowSeconds);
        QCOMPARE(n.TimeColor, engine::clRed);
        QCOMPARE(n.TimeFontColor, engine::clLime);
        QCOMPARE(copy->TimePanel->Color(), engine::clRed);
        QCOMPARE(copy->TimeLabel->FontColor(), engine::clLime);
        // Unlike the texts, the copy's rule is the one on the dialog's page at the moment New
        // runs, not the source's own.
        QCOMPARE(n.DstInfo, FOwner->Dialog.RulePage().RebuildDstInfo(NewYork));
        QCOMPARE(copy->Zone().OffsetHours, -5);

        // Centred with its size before the first tick fitted the width.
        const QSize screen = platform::ScreenSize();
        // The position is worked out from a width of 146, although the tick may have fitted
        // another width since. On a screen 800 wide the left edge is (800 - 146) / 2 = 327.
        QCOMPARE(copy->pos(), QPoint((screen.width() - 146) / 2, (screen.height() - copy->height()) / 2));
        QVERIFY(copy->isVisible());
        QVERIFY(copy->ThreadedTimer->Enabled());
        // 14:05:09 UTC less five hours: the zone's default rule has not yet started daylight time
        // on 10 March.
        QCOMPARE(copy->TimeLabel->Caption(), QStringLiteral("09:05:09"));
        QVERIFY(source->CloseClock->isEnabled());
        QVERIFY(copy->CloseClock->isEnabled());
    }

    void newCopiesTheDatabaseMode() {
        TClockForm* source = MakeClock(NewYork, "$CITY");
        engine::ClockSettings& s = source->Settings();
        const engine::DstInfo ownRule = s.DstInfo;
        s.TimeZoneName = "America/New_York";
        source->ApplySettings();
        // The page now holds another zone's rule; the copy keeps the source's record unused.
        FOwner->Dialog.SelectZone(London);
        FOwner->Dialog.TimeZoneListBoxClick();

        source->NewClock->trigger();
        TClockForm* copy = FOwner->List.last();
        QVERIFY(copy != source);
        QCOMPARE(copy->Settings().TimeZoneName, std::string("America/New_York"));
        QCOMPARE(copy->Settings().DstInfo, ownRule);
        QVERIFY(engine::UsesTimeZoneDatabase(copy->Zone()));
        // The database has New York on daylight time, four hours behind UTC, so 14:05 becomes
        // 10:05 and not the 09:05 of the zone list's rule.
        QCOMPARE(copy->TimeLabel->Caption(), QStringLiteral("10:05 AM"));
    }

    // --- The time-zone database mode --------------------------------------------------------------

    // 10 March 2024 14:05 UTC: New York has been on daylight time since 07:00 UTC, while its rule
    // of the zone list still waits for the first Sunday of April. (The US rule has stood since 2007
    // and the day is in the past: every tz release agrees.)
    void databaseModeFollowsTheDatabase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addRow("mode off: the zone's rule") << ""
                                                   << "09:05 AM";
        QTest::addRow("mode on: the database") << "America/New_York"
                                               << "10:05 AM";
        // A name the database does not know falls back to the zone's rule for the time shown, but
        // the name stays in the settings as it was stored.
        QTest::addRow("unknown name: the zone's rule") << "America/Nowhere"
                                                       << "09:05 AM";
    }

    void databaseModeFollowsTheDatabase() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        TClockForm* clock = MakeClock(NewYork, "$CITY");
        const engine::DstInfo ruleOfThePage = clock->Settings().DstInfo;
        QVERIFY(ruleOfThePage.Enabled());
        // The clock's own rule differs from the page's; the database mode keeps it as it is.
        engine::DstInfo ownRule = ruleOfThePage;
        // Moving the start to May makes this rule differ from the page's, so the check below can
        // see whether applying replaced it.
        ownRule.Start.Month = 5;
        clock->Settings().DstInfo = ownRule;
        clock->Settings().TimeZoneName = name.toStdString();
        clock->ApplySettings();
        QCOMPARE(clock->TimeLabel->Caption(), shown);
        // On the zone's rule, applying overwrites the clock's record with the page's. Only a name
        // found in the database leaves the record untouched, so the unknown name behaves like an
        // empty one here.
        QCOMPARE(clock->Settings().DstInfo, name == "America/New_York" ? ownRule : ruleOfThePage);
        QCOMPARE(clock->Settings().TimeZoneName, name.toStdString());
    }

    // --- Dragging -------------------------------------------------------------------------------

    void dragging_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<bool>("moves");
        QTest::addRow("activity strip") << "WindowPanel" << int(Qt::LeftButton) << QPoint(37, 21) << true;
        QTest::addRow("time text") << "TimeLabel" << int(Qt::LeftButton) << QPoint(-15, 8) << true;
        QTest::addRow("off the screen, no clamping")
            << "TimeLabel" << int(Qt::LeftButton) << QPoint(-400, -300) << true;
        QTest::addRow("information line") << "InfoLabel" << int(Qt::LeftButton) << QPoint(37, 21) << false;
        QTest::addRow("raised edge of the tab") << "Bevel1" << int(Qt::LeftButton) << QPoint(37, 21) << false;
        QTest::addRow("right button on the strip") << "WindowPanel" << int(Qt::RightButton) << QPoint(37, 21) << false;
    }

    void dragging() {
        QFETCH(QString, control);
        QFETCH(int, button);
        QFETCH(QPoint, travel);
        QFETCH(bool, moves);
        TClockForm* clock = MakeClock(London, "$CITY");
        // The setters are used because they also record the place that will be saved, which the
        // comparison of Left() and Top() further down relies on.
        clock->SetLeft(300);
        clock->SetTop(200);
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        QWidget* target = nullptr;
        if (control == "WindowPanel") {
            target = clock->WindowPanel;
        } else if (control == "TimeLabel") {
            target = clock->TimeLabel;
        } else if (control == "InfoLabel") {
            target = clock->InfoLabel;
        } else {
            target = clock->Bevel1;
        }
        const QPoint start = clock->pos();
        const QPoint grip = target->rect().center();

        QTest::mousePress(target, Qt::MouseButton(button), {}, grip);
        // The pointer travels in two steps; the control moves along with the window in between.
        const QPoint half = travel / 2;
        QTest::mouseMove(target, grip + half);
        // Mouse positions are relative to the control, which moves with the window. A travel of
        // (37, 21) has (19, 11) as its first step; the window has then moved by that much, so the
        // second step is only (18, 10) from the grip. Without the correction the window would
        // overshoot.
        const QPoint moved = clock->pos() - start;
        QTest::mouseMove(target, grip + travel - moved);
        QTest::mouseRelease(target, Qt::MouseButton(button), {}, grip + travel - (clock->pos() - start));
        QCOMPARE(clock->pos(), moves ? start + travel : start);
        // A drag is the user's move: it is what is saved.
        QCOMPARE(QPoint(clock->Left(), clock->Top()), clock->pos());

        // After the release the window stays put.
        QTest::mouseMove(target, grip + QPoint(5, 5));
        QCOMPARE(clock->pos(), moves ? start + travel : start);
    }

    // The place that is saved is the user's: where the window system puts the window on its own (a
    // compositor that centres, cascades or tiles new windows, or reads 0,0 for every window) never
    // replaces it, also not after the window was hidden and shown again.
    void windowSystemPlacementIsNeverSaved_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("placed");
        QTest::addRow("centred") << QPoint(100, 80) << QPoint(567, 370);
        QTest::addRow("at 0,0") << QPoint(400, 300) << QPoint(0, 0);
        QTest::addRow("cascaded") << QPoint(700, 500) << QPoint(32, 32);
        QTest::addRow("partly off the left edge") << QPoint(-10, 300) << QPoint(0, 300);
    }

    void windowSystemPlacementIsNeverSaved() {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, placed);
        TClockForm* clock = MakeClock(London, "$CITY");
        clock->SetLeft(stored.x());
        clock->SetTop(stored.y());
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        QCOMPARE(clock->pos(), stored);

        // The window system moves the window behind the program's back.
        clock->windowHandle()->setPosition(placed);
        QTRY_COMPARE(clock->pos(), placed);
        QCOMPARE(QPoint(clock->Left(), clock->Top()), stored);
        clock->hide();
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        // One pixel further than before, so that the position really changes again after the
        // window was shown anew and the wait below has something to wait for.
        clock->windowHandle()->setPosition(placed + QPoint(1, 1));
        QTRY_COMPARE(clock->pos(), placed + QPoint(1, 1));
        QCOMPARE(QPoint(clock->Left(), clock->Top()), stored);

        // The program's own placement still counts: a load, or the centring of a new clock.
        clock->SetLeft(stored.x() + 5);
        QCOMPARE(QPoint(clock->Left(), clock->Top()), stored + QPoint(5, 0));
        QCOMPARE(clock->pos(), stored + QPoint(5, 0));
        clock->CentreOnScreen();
        QCOMPARE(QPoint(clock->Left(), clock->Top()), clock->pos());
    }

    void releasingAnyButtonEndsTheDrag() {
        TClockForm* clock = MakeClock(London, "$CITY");
        clock->move(300, 200);
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        const QPoint grip(5, 5);
        QTest::mousePress(clock->WindowPanel, Qt::LeftButton, {}, grip);
        // The left button is still down when the middle one is released. That release must end the
        // drag, so the following move leaves the window where it is.
        QTest::mouseRelease(clock->WindowPanel, Qt::MiddleButton, {}, grip);
        QTest::mouseMove(clock->WindowPanel, grip + QPoint(20, 20));
        QCOMPARE(clock->pos(), QPoint(300, 200));
        // Releases the left button, so that no press stays open when the test ends.
        QTest::mouseRelease(clock->WindowPanel, Qt::LeftButton, {}, grip);
    }

    // --- Tab cycling ----------------------------------------------------------------------------

    void tabCycling_data() {
        QTest::addColumn<int>("clocks");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int none = int(Qt::NoModifier);
        const int shift = int(Qt::ShiftModifier);
        const int ctrl = int(Qt::ControlModifier);
        QTest::addRow("Tab to the next") << 3 << 0 << int(Qt::Key_Tab) << none << 1;
        QTest::addRow("Tab on the last wraps to the first") << 3 << 2 << int(Qt::Key_Tab) << none << 0;
        // Qt reports Tab pressed with Shift as its own key, Backtab, which the backward rows use.
        // One row sends plain Tab with Shift instead, and that has to step back as well.
        QTest::addRow("Shift+Tab to the previous") << 3 << 2 << int(Qt::Key_Backtab) << shift << 1;
        QTest::addRow("Shift+Tab on the first wraps to the last") << 3 << 0 << int(Qt::Key_Backtab) << shift << 2;
        QTest::addRow("Tab with Shift held goes back") << 3 << 1 << int(Qt::Key_Tab) << shift << 0;
        QTest::addRow("Ctrl+Tab acts as Tab") << 3 << 1 << int(Qt::Key_Tab) << ctrl << 2;
        QTest::addRow("Ctrl+Shift+Tab acts as Shift+Tab") << 3 << 0 << int(Qt::Key_Backtab) << (ctrl | shift) << 2;
        QTest::addRow("single clock: Tab re-shows it") << 1 << 0 << int(Qt::Key_Tab) << none << 0;
        QTest::addRow("single clock: Shift+Tab re-shows it") << 1 << 0 << int(Qt::Key_Backtab) << shift << 0;
    }

    void tabCycling() {
        QFETCH(int, clocks);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        for (int i = 0; i < clocks; ++i) {
            MakeClock(London, "$CITY");
        }
        TClockForm* source = FOwner->List.at(from);
        // A press does nothing (and moves no focus); the release steps.
        QTest::keyPress(source, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(OnlyVisible(nullptr));
        QTest::keyRelease(source, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(OnlyVisible(FOwner->List.at(to)));
        QTRY_COMPARE(QApplication::activeWindow(), FOwner->List.at(to));
    }

    void tabIgnoresOtherKeysAndRepeats() {
        MakeClock(London, "$CITY");
        MakeClock(London, "$CITY");
        TClockForm* first = FOwner->List.first();
        // The last argument marks the release as an automatic repeat, as a key held down produces.
        // Taking such releases as steps would run through the clocks until the key is let go.
        QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(first, &repeated);
        QTest::keyRelease(first, Qt::Key_Space);
        QTest::keyRelease(first, Qt::Key_T);
        QVERIFY(OnlyVisible(nullptr));
    }

    // --- Configure ------------------------------------------------------------------------------

    void configureOkTakesTheResultsBack() {
        TClockForm* clock = MakeClock(NewYork, "$CITY", /*hour24=*/true, /*showSeconds=*/false);
        clock->SetTimeColor(engine::clBlue);
        clock->SetTimeFontColor(engine::clLime);
        clock->move(100, 100);
        // The dialog holds other values before it is loaded from the clock.
        Controls(FOwner->Dialog).Hour24CheckBox->setChecked(false);
        Controls(FOwner->Dialog).ShowSecondsCheckBox->setChecked(true);
        Controls(FOwner->Dialog).BackWin95ColorButton->SetColor(engine::clWhite);
        Controls(FOwner->Dialog).ForeWin95ColorButton->SetColor(engine::clBlack);
        // The starting values are the opposite of what the dialog should show, or impossible, such
        // as zone -1. If the callback did not run or a box was not loaded, the checks afterwards
        // would fail.
        QColor stripWhileOpen;
        std::int32_t zoneShown = -1;
        QString captionShown;
        bool dstShown = false;
        bool hour24Shown = false;
        bool secondsShown = true;
        engine::TColor backShown = 0;
        engine::TColor foreShown = 0;
        WhenDialogShown(FOwner->Dialog, [&](TConfigForm& dialog) {
            stripWhileOpen = Scheme(clock->WindowPanel->Color());
            zoneShown = dialog.SelectedZone();
            captionShown = Controls(dialog).CaptionEdit->text();
            dstShown = Controls(dialog).DSTCheckBox->isChecked();
            hour24Shown = Controls(dialog).Hour24CheckBox->isChecked();
            secondsShown = Controls(dialog).ShowSecondsCheckBox->isChecked();
            backShown = Controls(dialog).BackWin95ColorButton->Color();
            foreShown = Controls(dialog).ForeWin95ColorButton->Color();
            dialog.SelectZone(London);
            // The new line mixes placeholders that depend on the zone with one that depends on the
            // date. The checks below find "$CITY" and "$GMT" already replaced in CaptionString2
            // while "$DAY" is still there: it is filled in at each tick and shows as 10.
            Controls(dialog).CaptionEdit->setText("$CITY ($GMT) $DAY & more");
            Controls(dialog).BackWin95ColorButton->SetColor(engine::clRed);
            Controls(dialog).ForeWin95ColorButton->SetColor(engine::clWhite);
            Controls(dialog).Hour24CheckBox->setChecked(true);
            Controls(dialog).ShowSecondsCheckBox->setChecked(true);
            // Comes after the zone is selected, so that the unchecked box is the last word on
            // daylight saving and the clock ends up with a disabled rule, although London's own
            // has changes.
            dialog.SetDSTChecked(false);
            Controls(dialog).OKButton->click();
        });
        clock->ConfigureClock->trigger();
        // The dialog opened with the clock's settings, the strip showing the inactive colour.
        QCOMPARE(zoneShown, NewYork);
        QCOMPARE(captionShown, QStringLiteral("$CITY"));
        QVERIFY(dstShown);
        QVERIFY(hour24Shown);
        QVERIFY(!secondsShown);
        QCOMPARE(backShown, engine::clBlue);
        QCOMPARE(foreShown, engine::clLime);
        QCOMPARE(stripWhileOpen, Scheme(engine::clInactiveCaption));
        const engine::ClockSettings& s = clock->Settings();
        QCOMPARE(s.TimeZone, London);
        QCOMPARE(s.TimeZoneCaption, std::string("(GMT) London"));
        QCOMPARE(s.CaptionString, std::string("$CITY ($GMT) $DAY & more"));
        QCOMPARE(s.CaptionString2, std::string("London (GMT) $DAY & more"));
        QCOMPARE(s.GMTString, std::string("GMT"));
        QCOMPARE(s.CityString, std::string("London"));
        QCOMPARE(s.TimeColor, engine::clRed);
        QCOMPARE(s.TimeFontColor, engine::clWhite);
        QVERIFY(s.Hour24);
        QVERIFY(s.ShowSeconds);
        QVERIFY(!s.DstInfo.Enabled());
        QCOMPARE(s.DstInfo, FOwner->Dialog.RulePage().RebuildDstInfo(London));
        QCOMPARE(clock->Zone().OffsetHours, 0);
        // Applied and shown at once.
        QCOMPARE(clock->TimePanel->Color(), engine::clRed);
        QCOMPARE(clock->TimeLabel->FontColor(), engine::clWhite);
        QCOMPARE(clock->TimeLabel->Caption(), QStringLiteral("14:05:09"));
        QCOMPARE(clock->InfoLabel->Caption(), QStringLiteral("London (GMT) 10 & more"));
        QCOMPARE(clock->WindowPanel->Color(), engine::clActiveCaption);
        QCOMPARE(clock->pos(), QPoint(100, 100));
        QVERIFY(FSeams->Boxes.empty());
    }

    void configureCancelLeavesTheClockAsItWas() {
        TClockForm* clock = MakeClock(Sydney, "$CITY, $DATE", true, false);
        clock->SetTimeColor(engine::clBlue);
        clock->move(120, 80);
        // A full copy of the settings, so the comparison after Cancel covers every field and not
        // just those the callback alters.
        const engine::ClockSettings before = clock->Settings();
        const QRect bounds = clock->geometry();
        const QString time = clock->TimeLabel->Caption();
        const QString info = clock->InfoLabel->Caption();
        WhenDialogShown(FOwner->Dialog, [](TConfigForm& dialog) {
            dialog.SelectZone(London);
            // Selecting the zone is followed by the list's click handler, which loads that zone's
            // rule into the page. Cancel must also leave the clock untouched by that.
            dialog.TimeZoneListBoxClick();
            Controls(dialog).CaptionEdit->setText("changed");
            Controls(dialog).BackWin95ColorButton->SetColor(engine::clRed);
            Controls(dialog).ForeWin95ColorButton->SetColor(engine::clLime);
            Controls(dialog).Hour24CheckBox->setChecked(false);
            Controls(dialog).ShowSecondsCheckBox->setChecked(true);
            dialog.SetDSTChecked(true);
            Controls(dialog).CancelButton->click();
        });
        clock->ConfigureClockClick(clock);
        QVERIFY(clock->Settings() == before);
        QCOMPARE(clock->geometry(), bounds);
        QCOMPARE(clock->TimePanel->Color(), engine::clBlue);
        QCOMPARE(clock->TimeLabel->Caption(), time);
        QCOMPARE(clock->InfoLabel->Caption(), info);
        QCOMPARE(clock->WindowPanel->Color(), engine::clActiveCaption);
    }

    // The time-zone database box on OK and Cancel, at 14:05 UTC on 10 March 2024: New York's
    // database says 10:05 (daylight time since that morning), its rule of the zone list 09:05.
    void configureDatabaseBox_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addRow("cleared on OK: the zone's rule") << "America/New_York" << true << ""
                                                        << "09:05 AM";
        QTest::addRow("checked on OK: the database") << "" << true << "America/New_York"
                                                     << "10:05 AM";
        QTest::addRow("cleared, then Cancel") << "America/New_York" << false << "America/New_York"
                                              << "10:05 AM";
        QTest::addRow("checked, then Cancel") << "" << false << ""
                                              << "09:05 AM";
    }

    void configureDatabaseBox() {
        QFETCH(QString, name);
        QFETCH(bool, accept);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TClockForm* clock = MakeClock(NewYork, "$CITY");
        clock->Settings().TimeZoneName = name.toStdString();
        clock->ApplySettings();
        const engine::ClockSettings before = clock->Settings();
        WhenDialogShown(FOwner->Dialog, [accept](TConfigForm& dialog) {
            // click() toggles the box, so its outcome depends on what the dialog loaded: with a
            // stored name it starts checked and is cleared, without one it starts cleared and gets
            // checked.
            test::FindControl<QCheckBox>(dialog, "TimeZoneDatabaseCheckBox")->click();
            (accept ? Controls(dialog).OKButton : Controls(dialog).CancelButton)->click();
        });
        clock->ConfigureClockClick(clock);
        const engine::ClockSettings& after = clock->Settings();
        QCOMPARE(QString::fromStdString(after.TimeZoneName), stored);
        // The clock's mode must agree with the stored name: an empty one means the rule of the
        // zone list.
        QCOMPARE(engine::UsesTimeZoneDatabase(clock->Zone()), !stored.isEmpty());
        QCOMPARE(clock->TimeLabel->Caption(), shown);
        if (!accept) {
            QVERIFY(after == before);
        }
        // The rule is the page's on the zone's rule, and kept unused on the database.
        QCOMPARE(after.DstInfo, before.DstInfo);
    }

    void configurePageShowsTheClocksOwnRule() {
        // A clock whose own rule starts on the last Sunday of March at 02:30 ...
        TClockForm* clock = MakeClock(NewYork, "$CITY");
        Controls(FOwner->Dialog).Start1ComboBox->setCurrentIndex(1); // "Last"
        Controls(FOwner->Dialog).Start2ComboBox->setCurrentIndex(2); // "March"
        Controls(FOwner->Dialog).Start3ComboBox->setCurrentIndex(5); // "02:30 am"
        clock->ApplySettings();
        const engine::DstInfo own = clock->Settings().DstInfo;
        // Guards the premise: were this rule equal to New York's default, the test could not tell
        // the clock's own rule from a freshly loaded one.
        QVERIFY(own != engine::DefaultDst(NewYork));
        // ... while another clock has left its zone's rule on the page since.
        MakeClock(Sydney, "$CITY");

        engine::DstInfo shown{};
        WhenDialogShown(FOwner->Dialog, [&shown](TConfigForm& dialog) {
            // The rule is read back from the page's controls while the dialog is open, so it shows
            // what the user would see there.
            shown = dialog.RulePage().RebuildDstInfo(NewYork);
            Controls(dialog).CancelButton->click();
        });
        clock->ConfigureClockClick(clock);
        QCOMPARE(shown, own);

        // A clock that switched daylight saving off finds the box unchecked, although its zone has it.
        FOwner->Dialog.SetDSTChecked(false);
        clock->ApplySettings();
        FOwner->Dialog.SelectZone(NewYork);
        FOwner->Dialog.TimeZoneListBoxClick();
        bool checked = true;
        WhenDialogShown(FOwner->Dialog, [&checked](TConfigForm& dialog) {
            checked = Controls(dialog).DSTCheckBox->isChecked();
            Controls(dialog).CancelButton->click();
        });
        clock->ConfigureClockClick(clock);
        QVERIFY(!checked);
    }

    void configureNeverAppliedClockShowsZoneDefault() {
        // The clock is built directly, without ApplySettings(), so its rule record is still empty.
        // The dialog has to offer the zone's default in that case, and neither the empty record
        // nor Bombay's page.
        auto* clock = new TClockForm(*FOwner);
        clock->Settings().TimeZone = NewYork;
        FOwner->Dialog.SelectZone(Bombay);
        FOwner->Dialog.TimeZoneListBoxClick();
        engine::DstInfo shown{};
        WhenDialogShown(FOwner->Dialog, [&shown](TConfigForm& dialog) {
            shown = dialog.RulePage().RebuildDstInfo(NewYork);
            Controls(dialog).CancelButton->click();
        });
        clock->ConfigureClockClick(clock);
        QCOMPARE(shown, engine::DefaultDst(NewYork));
        QVERIFY(FSeams->Boxes.empty());
    }

    void configureZoneOutOfRangeIsReported() {
        auto* clock = new TClockForm(*FOwner);
        // There is no default rule for this index, and looking one up throws std::out_of_range.
        // The command reports that in a single message box and still opens the dialog, after which
        // Cancel brings the active colour back.
        clock->Settings().TimeZone = 131;
        bool shown = false;
        WhenDialogShown(FOwner->Dialog, [&shown](TConfigForm& dialog) {
            shown = true;
            Controls(dialog).CancelButton->click();
        });
        clock->ConfigureClockClick(clock);
        QVERIFY(shown);
        QCOMPARE(FSeams->Boxes.size(), std::size_t{1});
        QCOMPARE(FSeams->Boxes[0].Title, std::string("Velmora"));
        QCOMPARE(clock->WindowPanel->Color(), engine::clActiveCaption);
    }

    void configureFailureIsReportedAndSkipsTheRest() {
        TClockForm* clock = MakeClock(NewYork, "$CITY");
        WhenDialogShown(FOwner->Dialog, [](TConfigForm& dialog) {
            // With no zone selected, taking the results back fails after OK. The error ends in one
            // message box and does not leave the command as an exception.
            dialog.SelectZone(-1); // no zone selected
            Controls(dialog).OKButton->click();
        });
        clock->ConfigureClockClick(clock);
        QCOMPARE(FSeams->Boxes.size(), std::size_t{1});
        QCOMPARE(FSeams->Boxes[0].Title, std::string("Velmora"));
        QVERIFY(!FSeams->Boxes[0].Text.empty());
        QCOMPARE(FSeams->Boxes[0].Text.back(), '.');
        // The strip stays inactive: the rest of the command was skipped.
        QCOMPARE(clock->WindowPanel->Color(), engine::clInactiveCaption);
        QCOMPARE(clock->InfoLabel->Caption(), QStringLiteral("New York"));
    }

    void applySettingsFailurePropagates() {
        TClockForm* clock = MakeClock(London, "$CITY");
        const engine::DstInfo rule = clock->Settings().DstInfo;
        const int height = clock->height();
        // The offset in the caption cannot be read as a number, so applying throws at that step.
        // The emptied template is the probe: had the work gone further, the window would have
        // shrunk to the time strip.
        clock->Settings().TimeZoneCaption = "(GMT +0x:00) Broken";
        clock->Settings().CaptionString2 = "";
        QVERIFY_THROWS_EXCEPTION(engine::ZoneOffsetError, clock->ApplySettings());
        QCOMPARE(clock->height(), height);
        QCOMPARE(clock->Settings().DstInfo, rule);

        // A zone without a default rule stops after the offset.
        clock->Settings().TimeZoneCaption = "(GMT +05:30) Bombay";
        // The caption is valid now, but the zone has no default rule. The offset has already been
        // taken over, 5 hours from "+05:30", when the lookup throws, while the height still shows
        // the old layout. The exception reaches the caller and no box is shown.
        clock->Settings().TimeZone = 131;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, clock->ApplySettings());
        QCOMPARE(clock->Zone().OffsetHours, 5);
        QCOMPARE(clock->height(), height);
        QVERIFY(FSeams->Boxes.empty());
    }

    // --- The first clock ------------------------------------------------------------------------

    void firstClockConfirmed() {
        auto* clock = new TClockForm(*FOwner);
        bool cancelEnabled = true;
        std::int32_t zoneShown = -1;
        QString captionShown;
        WhenDialogShown(FOwner->Dialog, [&](TConfigForm& dialog) {
            cancelEnabled = Controls(dialog).CancelButton->isEnabled();
            zoneShown = dialog.SelectedZone();
            captionShown = Controls(dialog).CaptionEdit->text();
            Controls(dialog).OKButton->click();
        });
        // For the only clock this opens the Configure dialog and returns when it closes. Cancel is
        // disabled meanwhile, and it has to be enabled again afterwards because the same dialog
        // serves later Configure commands.
        clock->InitNewClock();
        QVERIFY(!cancelEnabled);
        QCOMPARE(zoneShown, Bombay);
        QCOMPARE(captionShown, QStringLiteral("$DATE, ($GMT) $CITY"));
        QVERIFY(Controls(FOwner->Dialog).CancelButton->isEnabled());
        const engine::ClockSettings& s = clock->Settings();
        QCOMPARE(s.TimeZone, Bombay);
        QCOMPARE(s.TimeZoneCaption, std::string("(GMT +05:30) Bombay"));
        // The city and the offset are filled in when the dialog's results are taken, while "$DATE"
        // stays in the template for the ticks.
        QCOMPARE(s.CaptionString2, std::string("$DATE, (GMT +05:30) Bombay"));
        // The first clock starts in database mode: confirming the dialog without touching anything
        // stores the zone's database name.
        QCOMPARE(s.TimeZoneName, std::string("Asia/Kolkata"));
        QVERIFY(engine::UsesTimeZoneDatabase(clock->Zone()));
        QCOMPARE(clock->TimeLabel->Caption(), QStringLiteral("07:35 PM"));
        QVERIFY(clock->ThreadedTimer->Enabled());
    }

    void firstClockClosedWithoutOk() {
        auto* clock = new TClockForm(*FOwner);
        // Taken before the dialog opens. The line ends up empty, yet the height must not shrink,
        // because only applying the settings fits the height and closing the dialog skips that.
        const int fullHeight = clock->height();
        WhenDialogShown(FOwner->Dialog, [](TConfigForm& dialog) { dialog.close(); });
        clock->InitNewClock();
        QVERIFY(Controls(FOwner->Dialog).CancelButton->isEnabled());
        const engine::ClockSettings& s = clock->Settings();
        QCOMPARE(s.TimeZone, Bombay);
        QCOMPARE(s.CaptionString, std::string("$DATE, ($GMT) $CITY"));
        QVERIFY(s.CaptionString2.empty());
        QVERIFY(s.TimeZoneCaption.empty());
        QCOMPARE(s.DstInfo, engine::DstInfo{});
        QVERIFY(clock->ThreadedTimer->Enabled());
        // Nothing applied: the machine's own time, an empty line, the full height.
        QTRY_COMPARE(clock->TimeLabel->Caption(), QStringLiteral("02:05 PM"));
        QCOMPARE(clock->InfoLabel->Caption(), QString());
        QCOMPARE(clock->height(), fullHeight);
        QCOMPARE(clock->height(), 2 * clock->CaptionHeight() + 2);
        QCOMPARE(clock->WindowPanel->Color(), engine::clActiveCaption);
    }

    void laterClockSkipsTheDialog() {
        MakeClock(London, "$CITY");
        auto* clock = new TClockForm(*FOwner);
        clock->InitNewClock(); // no dialog: this would block otherwise
        QCOMPARE(clock->Settings().TimeZone, Bombay);
        // Only a first clock gets the starting template "$DATE, ($GMT) $CITY"; a later one is left
        // with an empty one and its timer running.
        QVERIFY(clock->Settings().CaptionString.empty());
        QVERIFY(clock->ThreadedTimer->Enabled());
    }

    // --- A look at the clocks -------------------------------------------------------------------

    void screenshot() {
        struct Look {
            std::int32_t Zone;
            const char* Caption;
            engine::TColor Back;
            engine::TColor Fore;
            bool Hour24;
            bool Seconds;
        };
        const Look looks[] = {
            {Bombay, "$DATE, ($GMT) $CITY", engine::cl3DDkShadow, engine::clCaptionText, false, false},
            {NewYork, "$CITY", engine::RgbColor(0, 96, 0), engine::clWhite, true, true},
            {London, "", engine::RgbColor(128, 0, 0), engine::RgbColor(255, 255, 0), true, false},
            {Sydney, "$SHORTWEEKDAY $DAY $SHORTMONTH - Tom & Jerry", engine::clWhite, engine::clBlack, false, true},
        };
        QList<TClockForm*> clocks;
        // Sums up the picture's height: a margin of 10 above the first clock, then each clock's
        // height plus a gap of 12. The drawing loop below advances by the same steps, so the two
        // must be changed together.
        int height = 10;
        for (const Look& look : looks) {
            TClockForm* clock = MakeClock(look.Zone, look.Caption, look.Hour24, look.Seconds);
            clock->SetTimeColor(look.Back);
            clock->SetTimeFontColor(look.Fore);
            // One of the clocks is shown inactive, so that the picture contains both colours of
            // the activity strip.
            if (look.Zone == Sydney) {
                QEvent deactivate(QEvent::WindowDeactivate);
                QCoreApplication::sendEvent(clock, &deactivate);
            }
            clocks.append(clock);
            height += clock->height() + 12;
        }
        QImage canvas(420, height, QImage::Format_RGB32);
        canvas.fill(Scheme(engine::clBackground));
        int top = 10;
        for (TClockForm* clock : clocks) {
            const QImage image = clock->grab().toImage();
            // What the window system shows of the window: its pixels inside the mask.
            const QRegion mask = clock->mask();
            // A grabbed image covers the window's full rectangle and ignores its shape. Copying
            // pixel by pixel through the mask leaves the canvas background visible beside the tab.
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (mask.contains(QPoint(x, y))) {
                        canvas.setPixel(10 + x, top + y, image.pixel(x, y));
                    }
                }
            }
            // The part of the window outside the tab is not drawn.
            QCOMPARE(Pixel(canvas, 10 + clock->TabWidth() + 1, top + 1), Rgb(engine::clBackground));
            top += clock->height() + 12;
        }
        // The picture is written only when this variable names a file. Without it the test still
        // draws the clocks and checks their shape.
        const QByteArray path = qgetenv("VELMORA_CLOCK_SCREENSHOT");
        if (!path.isEmpty()) {
            QVERIFY(canvas.save(QString::fromLocal8Bit(path)));
        }
    }
};

// Supplies a main() that creates the QApplication and runs the slots. The generated moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ClockFormTest)
#include "tst_clock_form.moc"
