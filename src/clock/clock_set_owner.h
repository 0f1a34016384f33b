#pragma once

#include <QList>
#include <cstdint>

namespace velmora {

class TClockForm;
class TConfigForm;

// What a clock window needs of the form that owns the clock set (the tray owner form): the shared
// clock list and count, the one Configure dialog, and the program-wide commands.
class ClockOwner {
public:
    virtual ~ClockOwner() = default;

    // The open clock windows in order of creation, and their count kept beside the list.
    virtual QList<TClockForm*>& ClockList() = 0;
    virtual std::int32_t& ClockCount() = 0;

    virtual TConfigForm& ConfigForm() = 0;

    virtual void ShowAbout() = 0;   // the About box, modal
    virtual void CloseOwner() = 0;  // Exit: closes the owner form, which saves and closes every clock
    virtual void RequestQuit() = 0; // the last clock has closed
};

} // namespace velmora
