// --print rebuilds each clock's daylight-saving rule without the Configure dialog. The model it
// uses must give what the dialog's page gives, for every kind of stored rule and in sequence, as
// the loader feeds one page with a whole clock set.
#include <QTest>

#include <vector>

#include "app/print_clocks.h"
#include "config/config_form.h"
#include "engine/dst.h"
#include "engine/zone_list.h"

using namespace velmora;

namespace {

// One step of a sequence. With ZoneDefault set, Rule is ignored and the zone's own default is
// loaded instead.
struct TLoad {
    bool ZoneDefault; // LoadZoneRule instead of LoadStoredRule
    std::int32_t TimeZone;
    engine::DstInfo Rule;
};

// The on/off flag of the whole rule is kept in the Lead of its start. The parameters are copies,
// so the constants below stay as they are, and the Lead of the end is left alone.
engine::DstInfo Rule(std::uint8_t enabled, engine::DstRule start, engine::DstRule end) {
    start.Lead = enabled;
    return {start, end};
}

constexpr engine::DstRule FirstSundayApril2am{0, 0, engine::FirstSunday, 0, 4, 2, 0};
constexpr engine::DstRule LastSundayOctober2am{60, 0, engine::LastSunday, 0, 10, 2, 0};
constexpr engine::DstRule Day15May0130{0, 0, 15, 14, 5, 1, 30};
// Out of range throughout, with day 40, month 13 and hour 30. The model must bring these to the
// same values as the dialog's lists do.
constexpr engine::DstRule Day40Month13{30, 0, 40, 0, 13, 30, 17};
constexpr engine::DstRule SundayOnOrAfter8March{0, 0, engine::SundayOnOrAfter, 0, 3, 2, 8};
constexpr engine::DstRule NoTransition{0, 0, 0, 0, 0, 0, 0};

} // namespace

// Needed for a vector of loads to be a column of test data.
Q_DECLARE_METATYPE(std::vector<TLoad>)

class TstDstPageModel : public QObject {
    Q_OBJECT
private slots:
    void rebuildsAsTheDialogDoes_data();
    void rebuildsAsTheDialogDoes();
};

// Each row is a sequence fed to one dialog and one model, so the order of the loads matters. In
// the rows about the previous clock, the first load leaves the state that the second one must pick
// up.
void TstDstPageModel::rebuildsAsTheDialogDoes_data() {
    QTest::addColumn<std::vector<TLoad>>("loads");
    QTest::addRow("zone default") << std::vector<TLoad>{{true, 44, {}}, {true, 26, {}}, {true, 85, {}}};
    QTest::addRow("first and last Sunday")
        << std::vector<TLoad>{{false, 44, Rule(1, FirstSundayApril2am, LastSundayOctober2am)}};
    QTest::addRow("fixed day, half hour")
        << std::vector<TLoad>{{false, 26, Rule(1, Day15May0130, LastSundayOctober2am)}};
    QTest::addRow("values beyond the lists are clamped")
        << std::vector<TLoad>{{false, 26, Rule(1, Day40Month13, Day40Month13)}};
    QTest::addRow("switched-off rule keeps its transitions")
        << std::vector<TLoad>{{false, 44, Rule(0, Day15May0130, FirstSundayApril2am)}};
    QTest::addRow("rule without transitions keeps the previous clock's") << std::vector<TLoad>{
        {false, 26, Rule(1, Day15May0130, Day15May0130)}, {false, 44, Rule(0, NoTransition, NoTransition)}};
    QTest::addRow("Sunday on or after: the previous clock's lists stand")
        << std::vector<TLoad>{{false, 26, Rule(1, Day15May0130, LastSundayOctober2am)},
                              {false, 26, Rule(1, SundayOnOrAfter8March, SundayOnOrAfter8March)}};
    QTest::addRow("a clock set of mixed rules")
        << std::vector<TLoad>{{true, 85, {}},
                              {false, 44, Rule(1, FirstSundayApril2am, LastSundayOctober2am)},
                              {true, 26, {}},
                              {false, 26, Rule(0, Day15May0130, Day40Month13)}};
    // Every zone's default rule, one after the other.
    std::vector<TLoad> all;
    // Going through the zones with the same two objects also shows whether anything left from one
    // zone leaks into the next.
    for (std::int32_t zone = 0; zone < engine::ZoneCount; ++zone)
        all.push_back({true, zone, {}});
    QTest::addRow("every zone's default") << all;
}

void TstDstPageModel::rebuildsAsTheDialogDoes() {
    QFETCH(std::vector<TLoad>, loads);
    // Made once per row, not once per load: what one load leaves behind is part of what is
    // compared.
    TConfigForm dialog;
    TDstPageModel model;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const TLoad& load = loads[i];
        // The click handler takes no zone, so the list's selection has to be set before it is
        // called.
        dialog.SelectZone(load.TimeZone);
        if (load.ZoneDefault) {
            dialog.TimeZoneListBoxClick();
            // The model has no zone list to click, so it is handed the default rule directly.
            model.LoadRule(engine::DefaultDst(load.TimeZone));
        } else {
            dialog.LoadRule(load.Rule);
            model.LoadRule(load.Rule);
        }
        // Compared after each load, so a difference is reported at the load that caused it and not
        // only at the end of the sequence.
        const engine::DstInfo expected = dialog.RebuildDstInfo(load.TimeZone);
        const engine::DstInfo actual = model.Rebuild(load.TimeZone);
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("load %1").arg(i)));
    }
}

QTEST_MAIN(TstDstPageModel)
#include "tst_dst_page_model.moc"
