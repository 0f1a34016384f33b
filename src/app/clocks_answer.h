#pragma once

#include <QList>
#include <string>

namespace velmora {

class TClockForm;

// The running copy's answer to a later `--print` or `--follow`: what each of its clocks shows
// now, in the order of the clock list, unsaved changes included. Empty when it cannot be made
// (the asking copy then reads the settings file).
std::string ClocksAnswer(const QList<TClockForm*>& clocks);

} // namespace velmora
