#pragma once

#include "store/stored_clock_set.h"

namespace velmora {

class TMainForm;

// Makes the clock windows of a loaded set, owned by the application, one clock at a time: each is
// created (it registers with the owner's clock list), placed, given its settings and colours; the
// Configure dialog's page is loaded with its rule; it applies its settings, starts its timer and,
// unless the set is hidden, shows. With nothing stored it makes the first clock with its
// Configure dialog, then centres and shows it. A step's failure comes out as the loader's do,
// naming the clock; the set's own failure is raised after the clocks before it are built. The
// set's problems are told last, in the standard error box, once every clock runs.
void BuildClocks(TMainForm& owner, const store::StoredClockSet& set);

// The clock set as the windows hold it now, in the order of the owner's clock list.
store::StoredClockSet StoredSetOf(const TMainForm& owner);

} // namespace velmora
