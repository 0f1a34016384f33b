#pragma once

#include <QString>

namespace velmora {

// What screen readers are given of a clock window: the window is named by its city and time and
// described by its information line; its two labels are its only children, each read as static
// text. The interfaces read the controls when asked, so a tick pays nothing for them.
//
// Installs the accessible-interface factory of the clock window and the 3D label once per process;
// the label and the window call it when they are created.
void InstallClockAccessibility();

// The caption as a reader says it: an accelerator's "&" dropped ("&&" stays one "&").
QString SpokenCaption(const QString& caption, bool showAccelChar);

} // namespace velmora
