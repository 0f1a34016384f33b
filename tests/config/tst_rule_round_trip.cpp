// A clock's daylight-saving rule through the settings file: save, load, save again. The loader
// shows each stored rule on the Configure dialog's page and the clock applies its settings from
// the page with the program's own step; the store is held in memory.

#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "config/config_form.h"
#include "config_form_controls.h"
#include "engine/clock_settings.h"
#include "engine/clock_zone.h"
#include "engine/dst.h"
#include "engine/zone_list.h"
#include "store/clock_store.h"
#include "store/memory_registry_backend.h"
#include "store/registry_text.h"
#include "store/stored_clock_set.h"
#include "zones.h"

using velmora::TConfigForm;
using velmora::engine::DefaultDst;
using velmora::engine::DstInfo;
using velmora::engine::DstRule;
using velmora::test::Controls;

namespace {

using namespace velmora::test::zones;

// The clocks of a loaded set as the program builds them, one at a time on the one Configure
// dialog: the page is loaded with each clock's rule, and the clock applies its settings from the
// page with the program's own step.
std::vector<velmora::store::StoredClock> Built(TConfigForm& form, const velmora::store::StoredClockSet& set) {
    std::vector<velmora::store::StoredClock> clocks;
    for (const velmora::store::StoredClock& stored : set.Clocks) {
        velmora::store::StoredClock& clock = clocks.emplace_back(stored);
        velmora::engine::ClockZone zone;
        form.LoadStoredRule(stored);
        velmora::engine::ApplySettings(clock.Settings, form.RulePage(), zone);
    }
    return clocks;
}

// A clock of a set to save, as its window hands it over.
velmora::store::StoredClock& AddClock(velmora::store::StoredClockSet& set, int zone, const DstInfo& rule) {
    velmora::store::StoredClock& clock = set.Clocks.emplace_back();
    clock.Left = 10;
    clock.Top = 20;
    clock.Settings.TimeZone = zone;
    clock.Settings.TimeZoneCaption = std::string(velmora::engine::ZoneCaption(zone));
    clock.Settings.DstInfo = rule;
    return clock;
}

// What the user does to one group: no change, or a mode with its three list items.
struct GroupEdit {
    enum { Untouched, FirstLast, DayOfMonth } Mode = Untouched;
    int Items[3] = {0, 0, 0};
};

void Activate(QComboBox* combo, int item) {
    combo->setCurrentIndex(item);
    emit combo->activated(item); // as a choice in the drop-down list
}

void EditGroup(QRadioButton* firstRadio, QComboBox* const (&firstRow)[3], QRadioButton* dayRadio,
               QComboBox* const (&dayRow)[3], const GroupEdit& edit) {
    if (edit.Mode == GroupEdit::Untouched) {
        return;
    }
    const bool first = edit.Mode == GroupEdit::FirstLast;
    (first ? firstRadio : dayRadio)->click();
    for (int i = 0; i < 3; ++i) {
        Activate(first ? firstRow[i] : dayRow[i], edit.Items[i]);
    }
}

std::string Hex(const DstInfo& rule) {
    const auto bytes = velmora::engine::ToBytes(rule);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()).toHex(' ').toStdString();
}

std::string FileText(const velmora::store::MemoryRegistryBackend& backend) {
    return velmora::store::FormatRegistryText(backend.Tree());
}

} // namespace

Q_DECLARE_METATYPE(GroupEdit)
Q_DECLARE_METATYPE(DstInfo)

class RuleRoundTripTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TConfigForm> Form;

    // A set of two clocks, the tested one second, so that the first one's rule is on the page
    // when the tested one loads. Saved, loaded and saved again: both files are the same, and the
    // tested clock comes back with its rule.
    void RoundTrip(int zone, const DstInfo& rule) {
        velmora::store::MemoryRegistryBackend first;
        velmora::store::MemoryRegistryBackend second;
        {
            velmora::store::StoredClockSet saved;
            AddClock(saved, Cairo, {{1, 0, 17, 16, 5, 0, 0}, {60, 0, 30, 29, 10, 0, 0}}); // day 17 of May
            AddClock(saved, zone, rule);
            velmora::store::SaveClocks(saved, first);
        }
        // Another zone chosen meanwhile leaves its rule on the page.
        Form->SelectZone(Israel);
        Form->TimeZoneListBoxClick();
        velmora::store::StoredClockSet loaded = velmora::store::LoadClocks(first);
        QVERIFY(!loaded.Failure);
        loaded.Clocks = Built(*Form, loaded);
        QCOMPARE(loaded.Clocks.size(), std::size_t{2});
        QCOMPARE(Hex(loaded.Clocks[1].Settings.DstInfo), Hex(rule));
        velmora::store::SaveClocks(loaded, second);
        QCOMPARE(FileText(second), FileText(first));
    }

private slots:
    void init() { Form = std::make_unique<TConfigForm>(); }
    void cleanup() { Form.reset(); }

    // Rules made on the Clock Adjust page: each zone's default form, both modes in each group, the
    // rule switched off, for zones of every default form.
    void pageRules_data() {
        QTest::addColumn<int>("zone");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<GroupEdit>("start");
        QTest::addColumn<GroupEdit>("end");
        const GroupEdit untouched;
        const GroupEdit lastNovember{GroupEdit::FirstLast, {1, 10, 29}};   // Last, November, 02:30 pm
        const GroupEdit firstFebruary{GroupEdit::FirstLast, {0, 1, 47}};   // First, February, 11:30 pm
        const GroupEdit day31December{GroupEdit::DayOfMonth, {30, 11, 1}}; // 31 December, 12:30 am
        const GroupEdit day1January{GroupEdit::DayOfMonth, {0, 0, 0}};     // 1 January, 12:00 am
        const struct {
            const char* Name;
            int Zone;
        } zones[] = {{"New York", NewYork}, {"London", London}, {"Auckland", Auckland}, {"Santiago", Santiago},
                     {"Rio", RioDeJaneiro}, {"Cairo", Cairo},   {"Israel", Israel},     {"Bombay", Bombay}};
        for (const auto& z : zones) {
            QTest::addRow("%s, its default", z.Name) << z.Zone << true << untouched << untouched;
            QTest::addRow("%s, first/last both", z.Name) << z.Zone << true << lastNovember << firstFebruary;
            QTest::addRow("%s, day of month both", z.Name) << z.Zone << true << day31December << day1January;
            QTest::addRow("%s, day start, first/last end", z.Name) << z.Zone << true << day1January << lastNovember;
            QTest::addRow("%s, switched off", z.Name) << z.Zone << false << firstFebruary << day31December;
        }
    }

    void pageRules() {
        QFETCH(int, zone);
        QFETCH(bool, enabled);
        QFETCH(GroupEdit, start);
        QFETCH(GroupEdit, end);
        Form->SelectZone(zone);
        Form->TimeZoneListBoxClick();
        Form->SetDSTChecked(true); // the groups take input only while the rule is on
        const auto c = Controls(*Form);
        EditGroup(c.Start1RadioButton, {c.Start1ComboBox, c.Start2ComboBox, c.Start3ComboBox}, c.Start2RadioButton,
                  {c.Start4ComboBox, c.Start5ComboBox, c.Start6ComboBox}, start);
        EditGroup(c.RadioButton1, {c.ComboBox1, c.ComboBox2, c.ComboBox3}, c.RadioButton2,
                  {c.ComboBox4, c.ComboBox5, c.ComboBox6}, end);
        Form->SetDSTChecked(enabled);
        RoundTrip(zone, Form->RulePage().RebuildDstInfo(zone));
    }

    // Stored rules that the page cannot take back as they are: a form other than the zone's
    // default where the default half is SundayOnOrAfter, a SundayOnOrAfter half where the default
    // is First/Last, a day beyond the lists, another shift.
    void storedRules_data() {
        QTest::addColumn<int>("zone");
        QTest::addColumn<DstInfo>("rule");
        QTest::addRow("Auckland, last Sunday of April as its end")
            << Auckland << DstInfo{{1, 0, -1, 0, 10, 0, 0}, {60, 0, -2, 0, 4, 3, 0}};
        QTest::addRow("Santiago, first/last in both halves")
            << Santiago << DstInfo{{1, 0, -1, 0, 10, 0, 0}, {60, 0, -2, 0, 3, 0, 0}};
        QTest::addRow("Rio, fixed days in both halves")
            << RioDeJaneiro << DstInfo{{1, 0, 3, 2, 10, 0, 0}, {60, 0, 20, 19, 2, 0, 0}};
        QTest::addRow("Rio, switched off with its own form")
            << RioDeJaneiro << DstInfo{{0, 0, -1, 0, 11, 0, 0}, {60, 0, -1, 0, 2, 0, 0}};
        QTest::addRow("New York, Sunday on or after the 8th of March")
            << NewYork << DstInfo{{1, 0, -3, 0, 3, 2, 8}, {60, 0, -1, 0, 11, 2, 0}};
        QTest::addRow("Cairo, day 40") << Cairo << DstInfo{{1, 0, 40, 39, 5, 0, 0}, {60, 0, 1, 0, 10, 0, 0}};
        QTest::addRow("London, a shift of 30 minutes")
            << London << DstInfo{{1, 0, -2, 0, 3, 1, 0}, {30, 0, -2, 0, 10, 1, 0}};
    }

    void storedRules() {
        QFETCH(int, zone);
        QFETCH(DstInfo, rule);
        RoundTrip(zone, rule);
    }
};

QTEST_MAIN(RuleRoundTripTest)
#include "tst_rule_round_trip.moc"
