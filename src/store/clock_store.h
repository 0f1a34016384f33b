#pragma once

#include "engine/dst.h"
#include "store/registry_backend.h"
#include "store/stored_clock_set.h"

namespace velmora::store {

// Restores the stored clock set at start-up: carries over an earlier version's settings when the
// current key is missing, makes the first clock when there are none, and otherwise creates,
// fills, applies, starts and (unless the set was hidden) shows one clock per stored clock. Every
// failure propagates to the caller as the same kind of failure, its message followed by where it
// happened: the settings file, the key with the clock's number, and the value.
void LoadClocks(ClockSetOwner& owner, RegistryBackend& backend);
// The same on the user's settings file.
void LoadClocks(ClockSetOwner& owner);

// Writes the clock set at exit: the count, the hidden state and one key per clock in list order.
// Nothing is deleted. Values written before a failure stay written; the failure propagates.
void SaveClocks(ClockSetOwner& owner, RegistryBackend& backend);
void SaveClocks(ClockSetOwner& owner);

// A stored daylight-saving record that can stand for a clock's own rule: lead byte 0 or 1, both
// months 1..12, both hours 0..23.
bool IsWellFormedDstInfo(const engine::DstInfo& info);

} // namespace velmora::store
