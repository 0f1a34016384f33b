/*
 * Looks up, changes and lists keys and values of the in-memory tree, with each path taken from
 * Root. Changes that succeed set Dirty, which Written reports; lookups and refused calls leave it
 * alone. CreateKey is the one operation that adds missing keys, so a key has to exist before
 * SetValue can store into it.
 */
#include "store/tree_registry_session.h"

namespace velmora::store {

// Null covers both a path that SplitKeyPath rejects and a key that is missing at some level;
// nothing is created on the way.
RegistryKey* TreeRegistrySession::Find(std::string_view path) {
    const auto names = SplitKeyPath(path);
    if (!names) {
        return nullptr;
    }
    RegistryKey* key = &Root;
    for (const auto name : *names) {
        key = key->FindSubKey(name);
        if (key == nullptr) {
            return nullptr;
        }
    }
    return key;
}

bool TreeRegistrySession::KeyExists(std::string_view path) {
    return Find(path) != nullptr;
}

bool TreeRegistrySession::CreateKey(std::string_view path) {
    const auto names = SplitKeyPath(path);
    if (!names) {
        return false;
    }
    RegistryKey* key = &Root;
    for (const auto name : *names) {
        if (RegistryKey* sub = key->FindSubKey(name)) {
            key = sub;
        } else {
            key = &key->AddSubKey(name);
            // Set only when a key is really added, so creating an existing path does not count as
            // a write.
            Dirty = true;
        }
    }
    return true;
}

// Cuts at the last backslash: "A\B\C" gives the parent "A\B" and the name "C", while a path
// without one is looked for directly under Root. An empty path or a trailing backslash leaves an
// empty name and is refused, so the root itself cannot be deleted.
bool TreeRegistrySession::DeleteKey(std::string_view path) {
    const auto cut = path.rfind('\\');
    RegistryKey* parent = cut == std::string_view::npos ? &Root : Find(path.substr(0, cut));
    const auto name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    if (parent == nullptr || name.empty() || !parent->RemoveSubKey(name)) {
        return false;
    }
    Dirty = true;
    return true;
}

std::vector<std::string> TreeRegistrySession::SubKeyNames(std::string_view path) {
    const RegistryKey* key = Find(path);
    return key ? key->SubKeyNames() : std::vector<std::string>();
}

std::vector<std::string> TreeRegistrySession::ValueNames(std::string_view path) {
    std::vector<std::string> names;
    if (const RegistryKey* key = Find(path)) {
        for (const auto& value : key->Values()) {
            names.push_back(value.Name);
        }
    }
    return names;
}

const RegValue* TreeRegistrySession::QueryValue(std::string_view path, std::string_view name) {
    const RegistryKey* key = Find(path);
    return key ? key->FindValue(name) : nullptr;
}

bool TreeRegistrySession::SetValue(std::string_view path, std::string_view name, const RegValue& value) {
    RegistryKey* key = Find(path);
    if (key == nullptr || !IsValidValueName(name)) {
        return false;
    }
    key->SetValue(name, value);
    // Set even when the new value equals the stored one.
    Dirty = true;
    return true;
}

} // namespace velmora::store
