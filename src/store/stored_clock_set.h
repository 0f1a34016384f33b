#pragma once

#include <cstdint>
#include <string>

#include "engine/clock_settings.h"
#include "engine/dst.h"

namespace velmora::store {

// A clock window as the loader and the saver see it.
class StoredClock {
public:
    virtual ~StoredClock() = default;

    virtual std::int32_t Left() const = 0;
    virtual std::int32_t Top() const = 0;
    virtual void SetLeft(std::int32_t left) = 0; // moves the window at once
    virtual void SetTop(std::int32_t top) = 0;

    // The clock's settings. TimeColor and TimeFontColor are read here but changed only through
    // SetTimeColor and SetTimeFontColor, which also apply them to the window.
    virtual engine::ClockSettings& Settings() = 0;
    virtual void SetTimeColor(engine::TColor color) = 0;
    virtual void SetTimeFontColor(engine::TColor color) = 0;

    // Re-derives everything that follows from the settings; throws on an unreadable zone offset
    // or a zone index without a default rule.
    virtual void ApplySettings() = 0;
    // Waits for the time-of-day reading to change, then switches the clock's timer on.
    virtual void StartClock() = 0;
    // Makes the window visible and brings it to the front.
    virtual void ShowClock() = 0;
    // The first clock of a fresh installation: defaults and the Configure dialog.
    virtual void InitNewClock() = 0;
    // Places the window at the centre of the screen with its present size.
    virtual void CentreOnScreen() = 0;
};

// The tray owner form as the loader and the saver see it: the clock set and the Configure
// dialog's zone list and daylight-saving page.
class ClockSetOwner {
public:
    virtual ~ClockSetOwner() = default;

    virtual std::int32_t ClockCount() const = 0;
    virtual StoredClock& ClockAt(std::int32_t index) = 0; // position in the clock list
    // The hidden state of the set: the tray item reads "Show" while the clocks are hidden.
    virtual bool ClocksHidden() const = 0;
    virtual void SetClocksHidden(bool hidden) = 0;

    // Creates a clock window owned by the application; it registers itself in the clock list.
    virtual StoredClock& CreateClock() = 0;

    // Selects the zone in the Configure dialog's list from code and loads the zone's default rule
    // into its daylight-saving page. Throws std::out_of_range for a zone outside 0..130.
    virtual void LoadZoneRule(std::int32_t timeZone) = 0;
    // Selects the zone and loads the page from a stored rule instead.
    virtual void LoadStoredRule(std::int32_t timeZone, const engine::DstInfo& rule) = 0;

    // Tells the user of a stored setting that cannot be followed as it stands; loading goes on.
    virtual void ReportProblem(const std::string& message) = 0;
};

} // namespace velmora::store
