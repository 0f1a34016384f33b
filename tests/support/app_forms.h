#pragma once

// The program's forms as GUI tests start them in-process (velmora::StartApplication), and their
// end. Used by the tests that link velmora_app.

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <memory>

#include "app/application.h"
#include "app/main_form.h"
#include "clock/clock_form.h"

namespace velmora::test {

// Ends what a test started: closes the clocks still open, lets their deferred deletes run and
// destroys the forms.
inline void CloseApplication(std::unique_ptr<ApplicationForms>& forms) {
    if (!forms) {
        return;
    }
    const QList<TClockForm*> clocks = forms->MainForm->ClockList();
    for (TClockForm* clock : clocks) {
        clock->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms.reset();
}

} // namespace velmora::test
