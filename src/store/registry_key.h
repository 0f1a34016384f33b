#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/registry_value.h"

namespace velmora::store {

// Names of keys and values are compared without regard to (ASCII) case, as in the registry.
bool NamesEqual(std::string_view a, std::string_view b);
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Limits that keep every tree writable as export text and bounded in depth.
inline constexpr std::size_t MaxKeyNameLength = 255;
inline constexpr std::size_t MaxValueNameLength = 16383;
inline constexpr std::size_t MaxKeyDepth = 512;

// A key name is 1..255 bytes without a backslash, NUL, CR or LF.
bool IsValidKeyName(std::string_view name);
// A value name is 0..16383 bytes without NUL, CR or LF; the empty name is the unnamed default value.
bool IsValidValueName(std::string_view name);

// Splits a key path below the root ("Software\Orvanti") into its names; the empty path is the
// root itself. Nothing when a name is invalid or the path is deeper than MaxKeyDepth.
std::optional<std::vector<std::string_view>> SplitKeyPath(std::string_view path);

struct NamedValue {
    std::string Name;
    RegValue Value;

    friend bool operator==(const NamedValue&, const NamedValue&) = default;
};

// One key of the hierarchical store: values in creation order, subkeys in name order. Names keep
// the case they were created with.
class RegistryKey {
public:
    explicit RegistryKey(std::string name = {}) : KeyName(std::move(name)) {}
    RegistryKey(const RegistryKey& other);
    RegistryKey& operator=(const RegistryKey& other);
    RegistryKey(RegistryKey&&) noexcept = default;
    RegistryKey& operator=(RegistryKey&&) noexcept = default;
    ~RegistryKey() = default;

    const std::string& Name() const { return KeyName; }

    RegistryKey* FindSubKey(std::string_view name);
    const RegistryKey* FindSubKey(std::string_view name) const;
    // The existing subkey of that name, or a new one named as given. The name must be valid.
    RegistryKey& AddSubKey(std::string_view name);
    bool RemoveSubKey(std::string_view name);
    std::vector<const RegistryKey*> SubKeys() const;
    std::vector<std::string> SubKeyNames() const;

    const RegValue* FindValue(std::string_view name) const;
    // Replaces type and data; an existing value keeps its place and the case of its name.
    void SetValue(std::string_view name, RegValue value);
    const std::vector<NamedValue>& Values() const { return ValueList; }

    // Exact comparison, case of names included.
    friend bool operator==(const RegistryKey& a, const RegistryKey& b);

private:
    std::string KeyName;
    std::vector<NamedValue> ValueList;
    std::map<std::string, std::size_t, NameLess> ValueIndex;
    std::map<std::string, std::unique_ptr<RegistryKey>, NameLess> SubKeyMap;
};

} // namespace velmora::store
