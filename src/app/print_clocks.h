#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/clock_texts.h"
#include "engine/dst.h"
#include "engine/zone_time.h"

namespace velmora {

namespace store {
class RegistryBackend;
}

// The Configure dialog's daylight-saving page as the loader uses it: the loader loads each
// clock's stored rule (or its zone's default) into the page, and the clock's applied rule is
// rebuilt from what the page then holds. The page keeps what the previous clock left in the
// controls that a rule does not set, so one page serves a whole clock set in order, as the
// dialog does.
class TDstPageModel {
public:
    // As the dialog's LoadRule.
    void LoadRule(const engine::DstInfo& rule);
    // As the dialog's RebuildDstInfo: the zone's default rule with the page's choices. Throws
    // std::out_of_range for a zone outside the list.
    engine::DstInfo Rebuild(std::int32_t timeZone) const;

private:
    // One "Start Time" or "End Time" group: the first/last row and the day-of-month row, each
    // list as the index of its selected item.
    struct TGroup {
        bool FirstLastChecked = true;
        bool DayChecked = false;
        int FirstLast = 0;      // "First"
        int FirstLastMonth = 2; // "March"
        int FirstLastTime = 0;  // "12:00 am"
        int Day = 1;            // "2"
        int DayMonth = 2;       // "March"
        int DayTime = 0;        // "12:00 am"
    };
    static void LoadHalf(TGroup& group, const engine::DstRule& half);
    static void ReadHalf(const TGroup& group, engine::DstRule& half);

    bool FDSTChecked = false;
    TGroup FStart;
    TGroup FEnd;
};

// The texts of every clock of the saved set, in the order of the set, at one reading: what each
// clock window shows once the program has started on that set. The store is only read; an
// earlier version's settings are carried over in memory. A store without a clock set gives no
// clocks. Throws what the loader throws.
std::vector<engine::ClockTexts> SavedClockTexts(store::RegistryBackend& backend, const engine::ClockReading& reading);

// --print: one line per saved clock, the time text and the information line separated by a tab,
// for the settings file at filePath (empty: the user's default one). Takes no lock and writes
// nothing. Returns 0, or 1 after writing the failure's text to err.
int PrintClocks(const std::string& filePath, std::ostream& out, std::ostream& err);

} // namespace velmora
