#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace velmora::test {

// An environment variable set (or, with nullptr, removed) for a scope, and put back as it was.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : FName(name) {
        if (const char* old = std::getenv(name)) {
            FOld = old;
        }
        Set(value);
    }
    ~ScopedEnvironment() { Set(FOld ? FOld->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const char* value) const {
        if (value != nullptr) {
            setenv(FName.c_str(), value, 1);
        } else {
            unsetenv(FName.c_str());
        }
    }

    std::string FName;
    std::optional<std::string> FOld;
};

} // namespace velmora::test
