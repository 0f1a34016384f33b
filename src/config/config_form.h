#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "engine/clock_settings.h"
#include "engine/dst.h"

namespace velmora {

namespace Ui {
class TConfigForm;
}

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
    explicit TConfigForm(QWidget* parent = nullptr);
    ~TConfigForm() override;

    // Loads a clock into the dialog: the zone list's selection (no handler runs), the Clock Adjust
    // page, the caption template, both colours and the General page. The find text and the page
    // shown stay. A clock without a rule (all zero, never applied) shows its zone's default rule;
    // when that fails the error box reports it and the rest is loaded all the same.
    void Load(const engine::ClockSettings& settings);
    // Takes the dialog's choices back into a clock on OK: the zone and its caption, the caption
    // template, both colours and the General page; then expands the zone macros of the template.
    // The rule is taken from the page by the clock's ApplySettings (RebuildDstInfo).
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
    void LoadRule(const engine::DstInfo& rule);

    // The rule of a clock in zone timeZone as the page gives it: the zone's default row with
    // Enabled and the two transitions taken from the page (a SundayOnOrAfter half of the default
    // stays). A day-of-month choice sets Selector to the day and Day to its list item. Reads
    // only. Throws std::out_of_range for a zone outside 0..130.
    engine::DstInfo RebuildDstInfo(std::int32_t timeZone) const;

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
    void Start1ComboBoxChange();
    void Start4ComboBoxChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One pair per page that loads or stores a clock's settings.
    void LoadClockAdjustPage(const engine::ClockSettings& settings);
    void StoreClockAdjustPage(engine::ClockSettings& settings) const;
    void FillLists();
    void ConnectHandlers();
    void OnZoneSelectionChanged();
    // Selects the first entry after `after` whose city part contains the key built from the find
    // text; nothing happens without a key or a match.
    void FindFrom(std::int32_t after);

    std::unique_ptr<Ui::TConfigForm> FUi;
    bool FShownBefore = false;
};

} // namespace velmora
