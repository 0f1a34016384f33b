/*
 * Looks up the controls of a Configure dialog by Qt object name and gathers them as typed pointers
 * in one struct. Constructing ConfigControls runs FindControl for each control member, with the
 * member's own name as the search string, so a struct that exists has found all its controls. It
 * borrows the dialog and owns nothing, so its pointers hold only while the form and its child
 * widgets live.
 */
#pragma once

// The Configure dialog's controls for tests, found by their object names. The dialog keeps its
// generated UI private; tests reach a control the way a user finds it, by name.

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtGlobal>

#include "config/config_form.h"
#include "config/win95_color_button.h"

namespace velmora::test {

template <typename T> T* FindControl(const QObject& form, const char* name) {
    T* control = form.findChild<T*>(QString::fromLatin1(name));
    // qFatal ends the whole test program, so callers get a non-null pointer and need no check of
    // their own.
    if (!control) {
        qFatal("The Configure dialog has no control named %s of the expected kind", name);
    }
    return control;
}

struct ConfigControls {
    explicit ConfigControls(const TConfigForm& form) : Form(form) {}

    // Must stay above the control members: their initializers read Form, and members are
    // initialized in the order of declaration.
    const TConfigForm& Form;

// The member name doubles as the object name, so the two must match exactly: (QLabel, Label1)
// becomes QLabel* const Label1 = FindControl<QLabel>(Form, "Label1").
#define VELMORA_CONTROL(Type, Name) Type* const Name = FindControl<Type>(Form, #Name)
    VELMORA_CONTROL(QTabWidget, ClockPageControl);
    // The pages are asked for as plain QWidget, which accepts a widget of any class under that
    // name.
    VELMORA_CONTROL(QWidget, TimeZoneTabSheet);
    VELMORA_CONTROL(QWidget, ClockAdjustTabSheet);
    VELMORA_CONTROL(QWidget, GeneralTabSheet);
    VELMORA_CONTROL(QPushButton, OKButton);
    VELMORA_CONTROL(QPushButton, CancelButton);

    VELMORA_CONTROL(QListWidget, TimeZoneListBox);
    VELMORA_CONTROL(QLabel, Label1);
    VELMORA_CONTROL(QLineEdit, FindEdit);
    VELMORA_CONTROL(QPushButton, FindNextButton);
    VELMORA_CONTROL(QLabel, Label2);
    VELMORA_CONTROL(QLineEdit, CaptionEdit);
    VELMORA_CONTROL(TWin95ColorButton, ForeWin95ColorButton);
    VELMORA_CONTROL(TWin95ColorButton, BackWin95ColorButton);

    VELMORA_CONTROL(QCheckBox, DSTCheckBox);
    VELMORA_CONTROL(QGroupBox, DSTStartGroupBox);
    VELMORA_CONTROL(QRadioButton, Start1RadioButton);
    VELMORA_CONTROL(QComboBox, Start1ComboBox);
    VELMORA_CONTROL(QLabel, Label3);
    VELMORA_CONTROL(QComboBox, Start2ComboBox);
    VELMORA_CONTROL(QLabel, Label4);
    VELMORA_CONTROL(QComboBox, Start3ComboBox);
    VELMORA_CONTROL(QRadioButton, Start2RadioButton);
    VELMORA_CONTROL(QComboBox, Start4ComboBox);
    VELMORA_CONTROL(QComboBox, Start5ComboBox);
    VELMORA_CONTROL(QLabel, Label5);
    VELMORA_CONTROL(QComboBox, Start6ComboBox);
    VELMORA_CONTROL(QGroupBox, DSTEndGroupBox);
    VELMORA_CONTROL(QRadioButton, RadioButton1);
    VELMORA_CONTROL(QComboBox, ComboBox1);
    VELMORA_CONTROL(QLabel, Label6);
    VELMORA_CONTROL(QComboBox, ComboBox2);
    VELMORA_CONTROL(QLabel, Label7);
    VELMORA_CONTROL(QComboBox, ComboBox3);
    VELMORA_CONTROL(QRadioButton, RadioButton2);
    VELMORA_CONTROL(QComboBox, ComboBox4);
    VELMORA_CONTROL(QComboBox, ComboBox5);
    VELMORA_CONTROL(QLabel, Label8);
    VELMORA_CONTROL(QComboBox, ComboBox6);

    VELMORA_CONTROL(QGroupBox, GeneralGroupBox);
    VELMORA_CONTROL(QCheckBox, Hour24CheckBox);
    VELMORA_CONTROL(QCheckBox, ShowSecondsCheckBox);
#undef VELMORA_CONTROL
};

// The controls of form, looked up afresh.
inline ConfigControls Controls(const TConfigForm& form) {
    return ConfigControls(form);
}

} // namespace velmora::test
