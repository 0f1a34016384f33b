#pragma once

#include "store/registry_backend.h"
#include "store/registry_key.h"

namespace velmora::store {

// A store held in memory by the backend object, for tools and tests that need no file.
class MemoryRegistryBackend : public RegistryBackend {
public:
    explicit MemoryRegistryBackend(RegistryKey tree = RegistryKey()) : Stored(std::move(tree)) {}
    std::unique_ptr<RegistrySession> OpenSession() override;
    const RegistryKey& Tree() const { return Stored; }
    RegistryKey& Tree() { return Stored; }

private:
    RegistryKey Stored;
};

} // namespace velmora::store
