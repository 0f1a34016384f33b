/*
 * Runs a session over the tree the backend object holds: a commit assigns the session's tree back
 * to it, through a reference, so the backend must outlive its sessions.
 */
#include "store/memory_registry_backend.h"

#include "store/tree_registry_session.h"

namespace velmora::store {

namespace {

class MemorySession : public TreeRegistrySession {
public:
    MemorySession(RegistryKey& stored) : TreeRegistrySession(stored), Stored(stored) {}

    void Commit() override {
        if (Written()) {
            Stored = Tree();
            MarkCommitted();
        }
    }

private:
    RegistryKey& Stored;
};

} // namespace

std::unique_ptr<RegistrySession> MemoryRegistryBackend::OpenSession() {
    return std::make_unique<MemorySession>(Stored);
}

} // namespace velmora::store
