#pragma once

#include <exception>
#include <functional>
#include <string>

namespace velmora::platform {

// The standard error box: the message with a full stop added, titled "Velmora"; the program goes
// on. Also printed on standard error.
void ShowErrorBox(const std::string& message);

// The last-resort start-up failure: a box titled "Application Error", message on standard error.
// The caller exits with code 1.
void ShowStartupFailure(const std::string& message);

// Tests capture the boxes instead of showing them: the sink receives the final text of the box
// and its title. nullptr restores the real boxes. Returns the previous sink.
using ErrorSink = std::function<void(const std::string& title, const std::string& text)>;
ErrorSink SetErrorSink(ErrorSink sink);

// The message of the exception in flight (for catch (...) blocks).
std::string CurrentExceptionMessage();

// Runs an event handler at its boundary: a failure is reported in the standard error box and
// goes no further, so that no exception crosses the event loop.
template <class F> void Guarded(F&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        ShowErrorBox(CurrentExceptionMessage());
    }
}

} // namespace velmora::platform
