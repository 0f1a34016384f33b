#pragma once

#include <QAccessible>
#include <QList>
#include <cstdint>

namespace velmora {

class PlanMode;
class TClockForm;
class TConfigForm;

// What a clock window needs of the form that owns the clock set (the tray owner form): the shared
// clock list and count, the one Configure dialog, and the program-wide commands.
class ClockOwner {
public:
    virtual ~ClockOwner() = default;

    // The open clock windows in order of creation, and their count kept beside the list.
    virtual const QList<TClockForm*>& ClockList() const = 0;
    virtual std::int32_t ClockCount() const = 0;
    // A clock enters the set when it is created (appended, the count raised) and leaves it when it
    // closes (its first entry removed, the count lowered).
    virtual void RegisterClock(TClockForm& clock) = 0;
    virtual void UnregisterClock(TClockForm& clock) = 0;

    virtual TConfigForm& ConfigForm() = 0;
    // Plan mode of the whole set: what every clock shows while the user plans.
    virtual PlanMode& Plan() = 0;

    // Tells screen readers that what object shows has changed (a clock's name, its line).
    virtual void TellReaders(QObject& object, QAccessible::Event change) {
        QAccessibleEvent event(&object, change);
        QAccessible::updateAccessibility(&event);
    }

    virtual void ShowAbout() = 0;   // the About box, modal
    virtual void CloseOwner() = 0;  // Exit: closes the owner form, which saves and closes every clock
    virtual void RequestQuit() = 0; // the last clock has closed
};

} // namespace velmora
