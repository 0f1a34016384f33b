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
#include "engine/rule_page.h"
#include "places/place.h"
#include "store/stored_clock_set.h"

namespace velmora {

namespace Ui {
class TConfigForm;
}
class TPlaceDropDown;

// The Configure Clock dialog: one instance for the program's life, shared by every clock. Its
// Clock Adjust page is a view of the page's state (engine::RulePage), which the dialog owns for the
// program's life: the clock windows rebuild their rules from it.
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

    // Loads a rule onto the Clock Adjust page for the zone selected in the list (see
    // engine::RulePage::LoadRule). While the time-zone database check box is checked the page goes
    // on showing the database's rule; the loaded one waits for the box to be cleared.
    void LoadRule(const engine::DstInfo& rule);
    // What the loader does with the dialog for each stored clock before the clock applies its
    // settings: selects the clock's zone from code, then loads the page from the clock's own rule
    // or, as the record says, from the zone's default (TimeZoneListBoxClick). Throws
    // std::out_of_range for a zone outside 0..130.
    void LoadStoredRule(const store::StoredClock& clock);

    // The Clock Adjust page's state: the clock's own rule also while the database's rule is on
    // show. Clocks rebuild their rules from it (RebuildDstInfo).
    const engine::RulePage& RulePage() const { return FRulePage; }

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
    // Checked: shows the database's rule of the selected zone for the current year where the page
    // can express it, and disables the rule controls; the page's own rule stays as it is. Cleared:
    // shows the page's own rule again with the controls enabled as DSTCheckBox says.
    void TimeZoneDatabaseCheckBoxClick();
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
    void ReachTimeZoneLabelsFromEveryPage();
    void OnZoneSelectionChanged();
    // Selects the first entry after `after` whose city part contains the key built from the find
    // text; nothing happens without a key or a match.
    void FindFrom(std::int32_t after);

    // The user's choices on the Clock Adjust page, for the zone selected in the list.
    void ChooseMode(engine::RulePage::Half half, engine::RulePage::Mode mode);
    void ChooseItem(engine::RulePage::Half half, engine::RulePage::List list, int item);
    // Puts the page's state on the controls, or the database's rule while its box is checked.
    void ShowPage();
    // The page as it shows the database's rule of the selected zone for the current year.
    engine::RulePage DatabasePage() const;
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
    engine::RulePage FRulePage;
    bool FShowingPage = false;     // the controls are being set from the page's state
    std::int32_t FLoadedZone = -1; // the zone and name of the clock last loaded
    std::string FLoadedZoneName;
};

} // namespace velmora
