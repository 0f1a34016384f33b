#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/dst.h"
#include "store/registry_backend.h"
#include "store/stored_clock_set.h"

namespace velmora::store {

// Reads the stored clock set at start-up: carries over an earlier version's settings when the
// current key is missing, and otherwise reads every clock key in turn. A failure before the first
// clock (the version key's values, a refused count, the migration, a file that cannot be read)
// propagates; one inside a clock's key ends the reading and comes back as the set's Failure. Either
// is the same kind of failure as the one met, its message followed by where it happened: the
// settings file, the key with the clock's number, and the value.
StoredClockSet LoadClocks(RegistryBackend& backend);
// The same on the user's settings file.
StoredClockSet LoadClocks();

// Writes the clock set at exit: the count, the hidden state and one key per clock in the set's
// order. Nothing is deleted. Values written before a failure stay written; the failure propagates.
void SaveClocks(const StoredClockSet& set, RegistryBackend& backend);
void SaveClocks(const StoredClockSet& set);

// Rethrows the failure in flight of a step that builds clock n of a loaded set as the loader's
// own failures come: the same kind, its message followed by the settings file, the clock's number
// and key, and the stored value that the step follows from (none when empty). Only inside a catch
// block.
[[noreturn]] void RethrowForClock(const StoredClockSet& set, std::size_t n, std::string_view value);

// The problems of a loaded set as the one message that tells them.
std::string ProblemReport(const StoredClockSet& set);

// A stored daylight-saving record that can stand for a clock's own rule: lead byte 0 or 1, both
// months 1..12, both hours 0..23.
bool IsWellFormedDstInfo(const engine::DstInfo& info);

} // namespace velmora::store
