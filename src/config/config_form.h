#pragma once

#include <QDialog>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "places/place.h"

namespace velmora {

namespace Ui {
class TConfigForm;
}
class TPlaceDropDown;

// The Configure Clock dialog: one instance for the program's life, shared by every clock. Besides
// editing a clock it carries the zone list and the daylight-saving choices of the Clock Adjust page,
// which the loader and the New command read without showing it.
//
// The controls keep the names the form gives them as object names; the generated UI object stays
// private, so the rest of the program reaches the dialog through Load and Store.
//
// Control rules the rest of the program relies on: selecting a list or combo item from code runs
// no change handler; setting DSTCheckBox from code runs DSTCheckBoxClick when the state changes;
// checking a radio button unchecks the other one of its group.
class TConfigForm : public QDialog {
    Q_OBJECT
public:
    // What the rule controls of the Clock Adjust page hold: the check box, per group the mode and
    // the items of its six lists (First/Last, month, time; day, month, time).
    struct TRuleHalfState {
        bool FirstLastMode = true;
        bool DayMode = false;
        int Items[6] = {};
    };
    struct TRulePageState {
        bool Daylight = false;
        TRuleHalfState Start;
        TRuleHalfState End;
    };

    explicit TConfigForm(QWidget* parent = nullptr);
    ~TConfigForm() override;

    // Loads a clock into the dialog: the zone list's selection (no handler runs), the Clock Adjust
    // page, the caption template, both colours and the General page. The find text and the page
    // shown stay. A clock without a rule (all zero, never applied) shows its zone's default rule;
    // when that fails the error box reports it and the rest is loaded all the same. The time-zone
    // database check box is checked when the clock has a TimeZoneName.
    void Load(const engine::ClockSettings& settings);
    // Takes the dialog's choices back into a clock on OK: the zone and its caption, the caption
    // template, both colours and the General page; then expands the zone macros of the template.
    // The rule is taken from the page by the clock's ApplySettings (RebuildDstInfo). TimeZoneName:
    // empty when the database check box is clear; else the loaded name while the zone is the
    // loaded one, and the zone list's IANA zone of the selected zone otherwise.
    void Store(engine::ClockSettings& settings) const;

    // The first clock's dialog runs without Cancel (the button and Escape).
    void SetCancelEnabled(bool enabled);
    // The hint of the caption template's edit: the help text of the macros.
    void SetCaptionHint(const QString& hint);

    // Zone list selection from code; runs no handler. An index outside 0..130 (or -1) clears it.
    void SelectZone(std::int32_t index);
    // The selected zone, -1 when none.
    std::int32_t SelectedZone() const;

    // Sets DSTCheckBox from code; DSTCheckBoxClick runs when the state changes.
    void SetDSTChecked(bool checked);

    // Shows a rule on the Clock Adjust page: the check box, then, when the rule is enabled, both
    // groups. A fixed-day half shows the day its Selector names; a SundayOnOrAfter half leaves both
    // radio buttons of its group unchecked. Values outside the lists show the nearest item.
    // Each half is also kept as it is, for the zone selected in the list, until the user changes
    // its group (see RebuildDstInfo). While the time-zone database check box is checked the rule
    // is kept for later and the page goes on showing the database's rule.
    void LoadRule(const engine::DstInfo& rule);

    // The rule of a clock in zone timeZone as the page gives it: the zone's default row with
    // Enabled and the two transitions taken from the page (a SundayOnOrAfter half of the default
    // stays). A day-of-month choice sets Selector to the day and Day to its list item. A half that
    // LoadRule showed for this zone and that the user has not changed since is taken as it was
    // loaded, byte for byte, also where the page could not show it (a SundayOnOrAfter form, a day
    // beyond 31) or could not take it back (any half in a SundayOnOrAfter half of the default).
    // Reads only. Throws std::out_of_range for a zone outside 0..130. While the time-zone database
    // check box is checked, it reads the rule the page held before (the one it shows again when
    // the box is cleared), not the database's rule on show.
    engine::DstInfo RebuildDstInfo(std::int32_t timeZone) const;

    // Sets the time-zone database check box from code; its handler runs when the state changes.
    void SetTimeZoneDatabaseChecked(bool checked);

    // Centred on the screen the first time, where it last stood afterwards; runs modally.
    // Returns QDialog::Accepted or QDialog::Rejected.
    int ShowModal();

    // Handlers.
    void FormCreate();
    void FindEditChange();
    void FindNextButtonClick();
    // Loads the selected zone's default rule. Throws std::out_of_range, naming the index, when no
    // zone is selected; nothing changes then.
    void TimeZoneListBoxClick();
    void TimeZoneListBoxDblClick();
    void ClockPageControlChange();
    void DSTCheckBoxClick();
    // Checked: keeps the page's rule aside, shows the database's rule of the selected zone for the
    // current year where the page can express it, and disables the rule controls. Cleared: shows
    // the kept rule again with the controls enabled as DSTCheckBox says.
    void TimeZoneDatabaseCheckBoxClick();
    void Start1ComboBoxChange();
    void Start4ComboBoxChange();
    // A place chosen from the drop-down under Find: selects the zone-list entry of the place's
    // standard offset (no handler runs) and turns the time-zone database on with the place's zone.
    // On OK the clock takes the place's zone and its name as the caption's city.
    void ChoosePlace(const places::Place& place);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One pair per page that loads or stores a clock's settings.
    void LoadClockAdjustPage(const engine::ClockSettings& settings);
    void StoreClockAdjustPage(engine::ClockSettings& settings) const;
    void FillLists();
    void ConnectHandlers();
    // The user changed a group of the Clock Adjust page through `control`. A group that showed no
    // mode for its loaded half (the page could not show it) starts from the zone's default half,
    // with the user's change on top, so that its lists never hold a rule nobody chose.
    void RuleGroupEdited(std::size_t half, QWidget* control);
    void OnZoneSelectionChanged();
    // Selects the first entry after `after` whose city part contains the key built from the find
    // text; nothing happens without a key or a match.
    void FindFrom(std::int32_t after);

    TRulePageState ReadRulePage() const;
    void ShowRulePage(const TRulePageState& state);
    // LoadRule on the controls themselves.
    void ShowRule(const engine::DstInfo& rule);
    // Runs change on the page's own rule: while the database's rule is on show, the kept rule is
    // put back for it and kept again afterwards.
    void ChangeOwnRule(const std::function<void()>& change);
    void ShowDatabaseRule();
    // The IANA zone that Store gives a clock in zone timeZone with the database check box checked.
    std::string DatabaseZoneName(std::int32_t timeZone) const;

    // The place chosen from the drop-down while its entry stays selected and the database on.
    const places::Place* ChosenPlace() const;

    std::unique_ptr<Ui::TConfigForm> FUi;
    TPlaceDropDown* FPlaceDropDown = nullptr;
    std::optional<places::Place> FChosenPlace;
    std::int32_t FChosenZone = -1;
    std::string FLoadedCaption; // the zone caption of the clock last loaded
    bool FShownBefore = false;
    TRulePageState FOwnRule;       // the page's rule while the database's rule is on show
    std::int32_t FLoadedZone = -1; // the zone and name of the clock last loaded
    std::string FLoadedZoneName;
    // A half that LoadRule showed, with its group's radio buttons and list items as it left them:
    // while the group still shows exactly that, the half is taken as it was loaded.
    struct TKeptHalf {
        engine::DstRule Half;
        std::array<int, 8> Shown;
    };
    // Start and end, and the zone they were loaded for.
    std::array<std::optional<TKeptHalf>, 2> FKeptHalves;
    std::int32_t FKeptZone = -1;
};

} // namespace velmora
