#pragma once

// Fakes shared by the clock window tests: an owner of the clock set, a fixed reading for the fake
// clock source, and an error sink that records the boxes.

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "clock/clock_form.h"
#include "clock/clock_owner.h"
#include "clock/plan_mode.h"
#include "config/config_form.h"
#include "engine/plan_time.h"
#include "engine/texts.h"
#include "engine/zone_list.h"
#include "engine/zone_time.h"
#include "fake_clock.h"
#include "platform/clock_reading.h"
#include "platform/errors.h"

namespace velmora::test {

class FakeOwner : public ClockOwner {
public:
    QList<TClockForm*> List;
    std::int32_t Count = 0;
    TConfigForm Dialog;
    int AboutShown = 0;
    int OwnerClosed = 0;
    int QuitRequested = 0;

    ~FakeOwner() override { DestroyClocks(); }

    const QList<TClockForm*>& ClockList() const override { return List; }
    std::int32_t ClockCount() const override { return Count; }
    void RegisterClock(TClockForm& clock) override {
        List.append(&clock);
        ++Count;
    }
    void UnregisterClock(TClockForm& clock) override {
        List.removeOne(&clock);
        --Count;
    }
    TConfigForm& ConfigForm() override { return Dialog; }
    PlanMode Planning{*this};
    PlanMode& Plan() override { return Planning; }
    // What screen readers were told, in order.
    struct ReaderNote {
        QObject* Object;
        QAccessible::Event Change;
    };
    QList<ReaderNote> ReaderNotes;
    void TellReaders(QObject& object, QAccessible::Event change) override { ReaderNotes.append({&object, change}); }
    void ShowAbout() override { ++AboutShown; }
    void CloseOwner() override {
        ++OwnerClosed;
        if (OnCloseOwner) {
            OnCloseOwner();
        }
    }
    std::function<void()> OnCloseOwner; // e.g. close every clock, as the tray owner does
    void RequestQuit() override { ++QuitRequested; }

    // Destroys every clock still registered and the ones waiting for their deferred deletion.
    void DestroyClocks() {
        const QList<TClockForm*> open = List;
        qDeleteAll(open);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A clock in zone with the caption template, set up as the loader does it: the page loaded with
// the zone's default rule, then ApplySettings.
inline TClockForm* MakeLoadedClock(FakeOwner& owner, std::int32_t zone, const std::string& caption, bool hour24 = false,
                                   bool showSeconds = false) {
    auto* clock = new TClockForm(owner);
    engine::ClockSettings& s = clock->Settings();
    s.TimeZone = zone;
    s.TimeZoneCaption = std::string(engine::ZoneCaption(zone));
    s.CaptionString = caption;
    s.Hour24 = hour24;
    s.ShowSeconds = showSeconds;
    engine::ExpandZoneMacros(s);
    owner.Dialog.SelectZone(zone);
    owner.Dialog.TimeZoneListBoxClick();
    clock->ApplySettings();
    return clock;
}

// Sunday, 10 March 2024, 14:05:09 on a machine that runs on UTC.
inline engine::ClockReading SundayAfternoon() {
    engine::ClockReading r;
    r.Year = 2024;
    r.Month = 3;
    r.Day = 10;
    r.Weekday = 0;
    r.Hour = 14;
    r.Minute = 5;
    r.Second = 9;
    r.BiasMinutes = 0;
    return r;
}

struct ErrorBox {
    std::string Title;
    std::string Text;
};

// Installs the fake clock and an error sink for its lifetime.
class Seams {
public:
    FakeClock Clock;
    std::vector<ErrorBox> Boxes;

    Seams() {
        Clock.Reading = SundayAfternoon();
        platform::SetClockSource(&Clock);
        platform::SetErrorSink([this](const std::string& title, const std::string& text) {
            Boxes.push_back({title, text});
        });
    }
    ~Seams() {
        platform::SetErrorSink(nullptr);
        platform::SetClockSource(nullptr);
    }
    Seams(const Seams&) = delete;
    Seams& operator=(const Seams&) = delete;
};

// Delivers every event queued so far, repaint requests included, and the events that they queue
// in turn: whatever a change asked for has happened afterwards. Tests prove that nothing happened
// with it instead of waiting.
inline void FlushEvents() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Runs action on the Configure dialog once it is up (inside its modal loop).
inline void WhenDialogShown(TConfigForm& dialog, std::function<void(TConfigForm&)> action) {
    QTimer::singleShot(10, &dialog, [&dialog, action = std::move(action)]() mutable {
        if (dialog.isVisible()) {
            action(dialog);
        } else {
            WhenDialogShown(dialog, std::move(action));
        }
    });
}

} // namespace velmora::test
