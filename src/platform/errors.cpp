/*
 * Turns a failure message into a title and a finished text, prints them on standard error, then
 * hands them to the installed sink or, without one, to a modal box. Both reporting functions end
 * in Report, and the sink they share is read and replaced under a mutex.
 */
#include "platform/errors.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QThread>

namespace velmora::platform {

namespace {

constexpr const char* ProgramTitle = "Velmora";

std::mutex SinkMutex;
ErrorSink CurrentSink; // guarded by SinkMutex

// Returns a copy, so the lock is free again before the sink runs; a sink that calls SetErrorSink
// would otherwise lock the same mutex twice.
ErrorSink Sink() {
    std::lock_guard lock(SinkMutex);
    return CurrentSink;
}

std::string WithFullStop(const std::string& message) {
    if (message.empty() || message.back() == '.') {
        return message;
    }
    return message + ".";
}

void PrintToStderr(const std::string& line) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// The box is modal and needs a widget application; it can only be opened in that application's
// own thread. Elsewhere standard error is all there is.
void ShowCriticalBox(const std::string& title, const std::string& text) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) {
        return;
    }
    QMessageBox::critical(nullptr, QString::fromStdString(title), QString::fromStdString(text));
}

void Report(const std::string& title, const std::string& text) {
    if (const ErrorSink sink = Sink()) {
        sink(title, text);
    } else {
        ShowCriticalBox(title, text);
    }
}

} // namespace

void ShowErrorBox(const std::string& message) {
    const std::string text = WithFullStop(message);
    // Printed and flushed first, because the box blocks until it is closed.
    PrintToStderr(std::string(ProgramTitle) + ": " + text);
    Report(ProgramTitle, text);
}

void ShowStartupFailure(const std::string& message) {
    // Replaced here because WithFullStop leaves an empty message empty.
    const std::string failure = message.empty() ? std::string("Unknown failure") : message;
    // The box's own words in the user's language; the failure's message comes as it was raised.
    const std::string title =
        QCoreApplication::translate("velmora::platform::ErrorBox", "Application Error").toStdString();
    // Both values go into one arg call, so a "%1" within the failure's message stays as text.
    const std::string text = QCoreApplication::translate("velmora::platform::ErrorBox", "%1 could not start: %2")
                                 .arg(QString::fromLatin1(ProgramTitle), QString::fromStdString(WithFullStop(failure)))
                                 .toStdString();
    PrintToStderr(title + ": " + text);
    Report(title, text);
}

ErrorSink SetErrorSink(ErrorSink sink) {
    std::lock_guard lock(SinkMutex);
    return std::exchange(CurrentSink, std::move(sink));
}

std::string CurrentExceptionMessage() {
    const std::exception_ptr inFlight = std::current_exception();
    if (!inFlight) {
        return "Unknown failure";
    }
    try {
        // Rethrowing recovers the exception's type; one not derived from std::exception offers no
        // what() to read.
        std::rethrow_exception(inFlight);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "Unknown failure";
    }
}

} // namespace velmora::platform
