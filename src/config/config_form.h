#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "engine/dst.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velmora {

class TWin95ColorButton;

namespace Ui {
class TConfigForm;
}

// The Configure Clock dialog: one instance for the program's life, shared by every clock. Besides
// editing a clock it carries the zone list and the daylight-saving choices of the Clock Adjust page,
// which the loader and the New command read without showing it.
//
// Control rules the rest of the program relies on: selecting a list or combo item from code runs
// no change handler; setting DSTCheckBox from code runs DSTCheckBoxClick when the state changes;
// checking a radio button unchecks the other one of its group.
class TConfigForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfigForm(QWidget* parent = nullptr);
    ~TConfigForm() override;

    // Controls, named as the form names them (the form owns them).
    QTabWidget* ClockPageControl = nullptr;
    QWidget* TimeZoneTabSheet = nullptr;
    QWidget* ClockAdjustTabSheet = nullptr;
    QWidget* GeneralTabSheet = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    QListWidget* TimeZoneListBox = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* FindEdit = nullptr;
    QPushButton* FindNextButton = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* CaptionEdit = nullptr;
    TWin95ColorButton* ForeWin95ColorButton = nullptr;
    TWin95ColorButton* BackWin95ColorButton = nullptr;

    QCheckBox* DSTCheckBox = nullptr;
    QGroupBox* DSTStartGroupBox = nullptr;
    QRadioButton* Start1RadioButton = nullptr;
    QComboBox* Start1ComboBox = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* Start2ComboBox = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* Start3ComboBox = nullptr;
    QRadioButton* Start2RadioButton = nullptr;
    QComboBox* Start4ComboBox = nullptr;
    QComboBox* Start5ComboBox = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* Start6ComboBox = nullptr;
    QGroupBox* DSTEndGroupBox = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ComboBox6 = nullptr;

    QGroupBox* GeneralGroupBox = nullptr;
    QCheckBox* Hour24CheckBox = nullptr;
    QCheckBox* ShowSecondsCheckBox = nullptr;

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
    void BindControls();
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
