#pragma once

// The fixture of the Configure dialog's tests: a fresh dialog for each test function and an error
// sink that records the boxes it raises. A Qt Test class derives from it and calls StartForm() in
// its init() and StopForm() in its cleanup(), which fails the test function when a box was raised.

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "config/config_form.h"
#include "platform/errors.h"

namespace velmora::test {

class ConfigFormFixture {
protected:
    std::unique_ptr<TConfigForm> Form;
    std::vector<std::string> Errors;

    void StartForm() {
        Errors.clear();
        platform::SetErrorSink([this](const std::string&, const std::string& text) { Errors.push_back(text); });
        Form = std::make_unique<TConfigForm>();
    }

    // True when no box was raised; the caller verifies it, so that the failure is the test's own.
    bool StopForm() {
        Form.reset();
        platform::SetErrorSink(nullptr);
        return Errors.empty();
    }
    const char* FirstError() const { return Errors.empty() ? "" : Errors.front().c_str(); }
};

} // namespace velmora::test
