#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/registry_value.h"

namespace velmora::store {

// One use of the per-user hierarchical store, from reading it to writing it back. Key paths lie
// below the root (HKEY_CURRENT_USER): names joined by single backslashes, no leading backslash;
// the empty path is the root itself.
class RegistrySession {
public:
    virtual ~RegistrySession() = default;

    virtual bool KeyExists(std::string_view path) = 0;
    // Creates the key and any missing keys above it; false when the path cannot be a key.
    virtual bool CreateKey(std::string_view path) = 0;
    // Deletes the key with everything below it; false when it is missing or is the root.
    virtual bool DeleteKey(std::string_view path) = 0;
    // Names of the subkeys in name order; empty for a missing key.
    virtual std::vector<std::string> SubKeyNames(std::string_view path) = 0;
    // Names of the values in creation order; empty for a missing key.
    virtual std::vector<std::string> ValueNames(std::string_view path) = 0;
    // The value, or nullptr when it or its key is missing. It is not copied (a text may be tens of
    // megabytes): the pointer holds until the session is next changed.
    virtual const RegValue* QueryValue(std::string_view path, std::string_view name) = 0;
    // Replaces the value's type and data; false when the key is missing or the name not allowed.
    virtual bool SetValue(std::string_view path, std::string_view name, const RegValue& value) = 0;
    // Makes what was written lasting (nothing to do when nothing was written). Throws RegistryError.
    virtual void Commit() = 0;
};

// Where the store lives. A backend hands out one session per registry access object.
class RegistryBackend {
public:
    virtual ~RegistryBackend() = default;
    // Reads the store; throws RegistryError when it cannot be read.
    virtual std::unique_ptr<RegistrySession> OpenSession() = 0;
    // Where the store lives, for messages (a file's path); empty when there is nothing to name.
    virtual std::string Location() const { return {}; }
};

} // namespace velmora::store
