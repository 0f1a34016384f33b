#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/registry_backend.h"
#include "store/registry_error.h"
#include "store/registry_value.h"

namespace velmora::store {

// The registry access object: root HKEY_CURRENT_USER, at most one open current key. Made for one
// operation and released when it ends: Release() writes back what was written and reports a
// failure to do so; the destructor, on the way out of a failure, writes back quietly.
//
// Key arguments starting with a backslash ("\Software\Orvanti") are paths from the root; others
// are relative to the current key (or to the root when none is open).
class Registry {
public:
    explicit Registry(RegistryBackend& backend); // reads the store; throws RegistryError
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Opens the key, creating it and the keys above it when canCreate. On failure returns false
    // and the previous current key stays.
    bool OpenKey(std::string_view key, bool canCreate);
    void CloseKey();
    bool HasCurrentKey() const { return Current.has_value(); }
    bool KeyExists(std::string_view key);
    // Deletes the key and everything below it.
    bool DeleteKey(std::string_view key);
    // Copies oldKey with all its values and subkeys to newKey, then deletes oldKey when asked.
    // Nothing happens when oldKey is missing or newKey exists. Throws "Failed to create key %s"
    // and "Failed to set data for '%s'".
    void MoveKey(std::string_view oldKey, std::string_view newKey, bool deleteOld);

    // The current key's subkeys in name order and values in creation order.
    std::vector<std::string> GetKeyNames();
    std::vector<std::string> GetValueNames();
    bool ValueExists(std::string_view name);
    // The value's type and bytes; nothing when it or the current key is missing.
    std::optional<RegValue> ReadValue(std::string_view name);
    // The value itself, not a copy, valid until the next write; nullptr when missing.
    const RegValue* FindValue(std::string_view name);

    // REG_DWORD of at most four bytes, read as signed. "Failed to get data for '%s'" when missing
    // or longer, "Invalid data type for '%s'" for another type.
    std::int32_t ReadInteger(std::string_view name);
    // An integer other than 0; fails as ReadInteger.
    bool ReadBool(std::string_view name);
    // Up to the first NUL or the end of the data. Missing or empty data is the empty text;
    // "Invalid data type for '%s'" when neither REG_SZ nor REG_EXPAND_SZ.
    std::string ReadString(std::string_view name);
    // Copies a REG_BINARY value into the start of buffer and returns its length; 0 when missing.
    // "Invalid data type for '%s'" for another type or data longer than the buffer.
    std::size_t ReadBinaryData(std::string_view name, std::span<std::uint8_t> buffer);

    // Each replaces the value's type and data; "Failed to set data for '%s'" when it cannot be
    // written, also when no key is open.
    void WriteInteger(std::string_view name, std::int32_t value);
    void WriteBool(std::string_view name, bool value);              // as 1 or 0
    void WriteString(std::string_view name, std::string_view text); // REG_SZ, up to a NUL, plus NUL
    void WriteBinaryData(std::string_view name, std::span<const std::uint8_t> data);
    void WriteValue(std::string_view name, const RegValue& value);

    // Closes the current key and writes back what was written. Throws RegistryError when that
    // fails. The object can do nothing more afterwards.
    void Release();

private:
    std::string Resolve(std::string_view key) const;
    RegistrySession& Use();
    void CopyValues(const std::string& from, const std::string& to);
    void CopyKeys(const std::string& from, const std::string& to);

    std::unique_ptr<RegistrySession> Session;
    std::optional<std::string> Current; // path from the root, without a leading backslash
};

} // namespace velmora::store
