#pragma once

#include "store/registry_backend.h"
#include "store/registry_key.h"

namespace velmora::store {

// A session over an in-memory tree; remembers whether anything was written. Backends derive from
// it and say in Commit where the tree goes.
class TreeRegistrySession : public RegistrySession {
public:
    explicit TreeRegistrySession(RegistryKey tree) : Root(std::move(tree)) {}

    bool KeyExists(std::string_view path) override;
    bool CreateKey(std::string_view path) override;
    bool DeleteKey(std::string_view path) override;
    std::vector<std::string> SubKeyNames(std::string_view path) override;
    std::vector<std::string> ValueNames(std::string_view path) override;
    const RegValue* QueryValue(std::string_view path, std::string_view name) override;
    bool SetValue(std::string_view path, std::string_view name, const RegValue& value) override;

    const RegistryKey& Tree() const { return Root; }
    bool Written() const { return Dirty; }

protected:
    void MarkCommitted() { Dirty = false; }

private:
    RegistryKey* Find(std::string_view path);

    RegistryKey Root;
    bool Dirty = false;
};

} // namespace velmora::store
