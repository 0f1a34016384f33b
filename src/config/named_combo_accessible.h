#pragma once

namespace velmora {

// Screen readers on Linux get a drop-down list's current item as its name from Qt, whatever name
// it was given. The dialog's lists are named after what they choose ("Start: month"): a list with
// an accessible name of its own is read by that name, its item as its value. Installed once per
// process by the Configure dialog.
void InstallNamedComboAccessibility();

} // namespace velmora
