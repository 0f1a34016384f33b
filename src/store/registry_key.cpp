/*
 * Keeps a tree of keys in memory and the rules for their names. Each key owns its subkeys through
 * a map ordered by case-folded name, while its values lie in a vector with a map from name to
 * position. Values are only added or overwritten, so those positions stay right. AddSubKey and
 * SetValue do not check names; the validity functions and SplitKeyPath do that beforehand.
 */
#include "store/registry_key.h"

#include <algorithm>

namespace velmora::store {

namespace {

// Folding to upper case also fixes the order: '_' (0x5F) sorts after letters. Bytes from 0x80 stay
// as they are, so accented letters differ by case.
constexpr unsigned char FoldCase(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

bool HasLineBreakOrNul(std::string_view name) {
    // The explicit length 3 is needed because the set starts with a NUL, which would otherwise end
    // it at once.
    return name.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

} // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
    // The sizes must be compared first, as std::equal would read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(static_cast<unsigned char>(x)) == FoldCase(static_cast<unsigned char>(y));
           });
}

// Must fold exactly as NamesEqual does, or the maps would disagree with it. The order is by bytes,
// not by number: "10" comes before "2".
bool NameLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return FoldCase(static_cast<unsigned char>(x)) < FoldCase(static_cast<unsigned char>(y));
    });
}

bool IsValidKeyName(std::string_view name) {
    return !name.empty() && name.size() <= MaxKeyNameLength && name.find('\\') == std::string_view::npos &&
           !HasLineBreakOrNul(name);
}

bool IsValidValueName(std::string_view name) {
    return name.size() <= MaxValueNameLength && !HasLineBreakOrNul(name);
}

// The names returned are views into path, so its text must outlive them.
std::optional<std::vector<std::string_view>> SplitKeyPath(std::string_view path) {
    std::vector<std::string_view> names;
    if (path.empty()) {
        return names;
    }
    for (;;) {
        const auto cut = path.find('\\');
        const auto name = path.substr(0, cut);
        // An empty name is invalid, so a leading, trailing or doubled backslash fails here. The
        // depth is tested before adding: name 512 is accepted, name 513 refused.
        if (!IsValidKeyName(name) || names.size() == MaxKeyDepth) {
            return std::nullopt;
        }
        names.push_back(name);
        if (cut == std::string_view::npos) {
            return names;
        }
        path.remove_prefix(cut + 1);
    }
}

// ValueIndex can be copied as it is because it holds positions, not pointers; the subkeys are
// copied recursively.
RegistryKey::RegistryKey(const RegistryKey& other)
    : KeyName(other.KeyName), ValueList(other.ValueList), ValueIndex(other.ValueIndex) {
    for (const auto& [name, key] : other.SubKeyMap) {
        SubKeyMap.emplace(name, std::make_unique<RegistryKey>(*key));
    }
}

RegistryKey& RegistryKey::operator=(const RegistryKey& other) {
    if (this != &other) {
        // Copying first leaves this key unchanged if the copy throws, and keeps other alive while
        // it is read even when it lies below this key.
        RegistryKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RegistryKey* RegistryKey::FindSubKey(std::string_view name) {
    const auto it = SubKeyMap.find(name);
    return it == SubKeyMap.end() ? nullptr : it->second.get();
}

const RegistryKey* RegistryKey::FindSubKey(std::string_view name) const {
    const auto it = SubKeyMap.find(name);
    return it == SubKeyMap.end() ? nullptr : it->second.get();
}

RegistryKey& RegistryKey::AddSubKey(std::string_view name) {
    auto it = SubKeyMap.find(name);
    if (it == SubKeyMap.end()) {
        // The key sits in its own allocation, so references to it survive later additions to the
        // map.
        it = SubKeyMap.emplace(std::string(name), std::make_unique<RegistryKey>(std::string(name))).first;
    }
    return *it->second;
}

bool RegistryKey::RemoveSubKey(std::string_view name) {
    const auto it = SubKeyMap.find(name);
    if (it == SubKeyMap.end()) {
        return false;
    }
    // Destroys the whole subtree, so pointers to keys or values in it become invalid.
    SubKeyMap.erase(it);
    return true;
}

std::vector<const RegistryKey*> RegistryKey::SubKeys() const {
    std::vector<const RegistryKey*> keys;
    keys.reserve(SubKeyMap.size());
    for (const auto& entry : SubKeyMap) {
        keys.push_back(entry.second.get());
    }
    return keys;
}

std::vector<std::string> RegistryKey::SubKeyNames() const {
    std::vector<std::string> names;
    names.reserve(SubKeyMap.size());
    for (const auto& entry : SubKeyMap) {
        names.push_back(entry.second->Name());
    }
    return names;
}

const RegValue* RegistryKey::FindValue(std::string_view name) const {
    const auto it = ValueIndex.find(name);
    // Points into the vector: adding a value may move the elements and leave the pointer dangling.
    return it == ValueIndex.end() ? nullptr : &ValueList[it->second].Value;
}

void RegistryKey::SetValue(std::string_view name, RegValue value) {
    const auto it = ValueIndex.find(name);
    if (it != ValueIndex.end()) {
        ValueList[it->second].Value = std::move(value);
        return;
    }
    // Taken before the push_back, size() is the position the new value will get: 2 when two exist.
    ValueIndex.emplace(std::string(name), ValueList.size());
    ValueList.push_back({std::string(name), std::move(value)});
}

bool operator==(const RegistryKey& a, const RegistryKey& b) {
    // The order of values counts too. The equal map sizes are what allow the walk below to use one
    // end iterator.
    if (a.KeyName != b.KeyName || a.ValueList != b.ValueList || a.SubKeyMap.size() != b.SubKeyMap.size()) {
        return false;
    }
    // Compares the keys themselves, whose names are checked by exact case, whereas the map's order
    // ignores it.
    return std::equal(a.SubKeyMap.begin(), a.SubKeyMap.end(), b.SubKeyMap.begin(),
                      [](const auto& x, const auto& y) { return *x.second == *y.second; });
}

} // namespace velmora::store
