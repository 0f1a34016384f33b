/*
 * Gives typed reads and writes on a hierarchical store through one session, opened at
 * construction. Resolve() turns key arguments into paths from the root, and value calls work on
 * the key that OpenKey() last made current. The typed readers look values up with FindValue(), and
 * the typed writers end in WriteValue(), which turns a refused write into an error. Release()
 * commits the session and gives it up; if it was not called, the destructor commits instead.
 */
#include "store/registry.h"

#include <algorithm>
#include <stdexcept>

#include "store/registry_key.h"

namespace velmora::store {

namespace {

RegistryError GetDataFailed(std::string_view name) {
    return RegistryError("Failed to get data for '" + std::string(name) + "'");
}
RegistryError InvalidDataType(std::string_view name) {
    return RegistryError("Invalid data type for '" + std::string(name) + "'");
}
RegistryError SetDataFailed(std::string_view name) {
    return RegistryError("Failed to set data for '" + std::string(name) + "'");
}

// Whether path is base itself or lies below it.
bool IsWithin(std::string_view path, std::string_view base) {
    // The empty path is the root, which contains every path, so MoveKey() does nothing when asked
    // to move the root.
    if (base.empty()) {
        return true;
    }
    if (path.size() < base.size() || !NamesEqual(path.substr(0, base.size()), base)) {
        return false;
    }
    // The prefix must end at a name boundary: "A\BC" starts with "A\B" but is its sibling, while
    // "A\B\C" lies below it.
    return path.size() == base.size() || path[base.size()] == '\\';
}

std::string Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + '\\' + std::string(name);
}

} // namespace

Registry::Registry(RegistryBackend& backend) : Session(backend.OpenSession()) {}

Registry::~Registry() {
    if (!Session) {
        return;
    }
    // Leaving through a failure: what was written before it stays written, and the failure in
    // flight is the one to report.
    try {
        Session->Commit();
    } catch (...) {
    }
}

// Session is empty once Release() has moved it out, so use after that ends in a logic_error
// instead of a null dereference.
RegistrySession& Registry::Use() {
    if (!Session) {
        throw std::logic_error("registry access used after its release");
    }
    return *Session;
}

// With "Software\Orvanti" current, "Clocks" gives "Software\Orvanti\Clocks", "\Clocks" gives
// "Clocks", and the empty key gives the current key itself. A lone backslash gives the empty path,
// the root.
std::string Registry::Resolve(std::string_view key) const {
    if (!key.empty() && key.front() == '\\') {
        return std::string(key.substr(1));
    }
    if (!Current) {
        return std::string(key);
    }
    return key.empty() ? *Current : Join(*Current, key);
}

bool Registry::OpenKey(std::string_view key, bool canCreate) {
    std::string path = Resolve(key);
    RegistrySession& session = Use();
    const bool ok = canCreate ? session.CreateKey(path) : session.KeyExists(path);
    // Current changes only on success, so a failed open leaves later value calls on the previous
    // key.
    if (ok) {
        Current = std::move(path);
    }
    return ok;
}

void Registry::CloseKey() {
    Current.reset();
}

bool Registry::KeyExists(std::string_view key) {
    return Use().KeyExists(Resolve(key));
}

bool Registry::DeleteKey(std::string_view key) {
    return Use().DeleteKey(Resolve(key));
}

void Registry::MoveKey(std::string_view oldKey, std::string_view newKey, bool deleteOld) {
    RegistrySession& session = Use();
    const std::string from = Resolve(oldKey);
    const std::string to = Resolve(newKey);
    // A copy into the key's own subtree would never end.
    if (!session.KeyExists(from) || session.KeyExists(to) || IsWithin(to, from)) {
        return;
    }
    // The target key must exist before its values are set, since SetValue() refuses a missing key.
    if (!session.CreateKey(to)) {
        throw RegistryError("Failed to create key " + std::string(newKey));
    }
    CopyValues(from, to);
    CopyKeys(from, to);
    // The old key goes last: if a copy step throws, it is still whole, though a partly filled new
    // key remains in the session.
    if (deleteOld) {
        session.DeleteKey(from);
    }
}

void Registry::CopyValues(const std::string& from, const std::string& to) {
    RegistrySession& session = Use();
    const auto copy = [&](const std::string& name) {
        // A copy: writing to the other key may move the values of this one.
        const RegValue* stored = session.QueryValue(from, name);
        // Values without data are not carried over to the new key.
        if (!stored || stored->Data.empty()) {
            return;
        }
        std::optional<RegValue> value = *stored;
        // Data of other types is copied unchanged, but its type becomes RegNone.
        if (value->Type != RegSz && value->Type != RegExpandSz && value->Type != RegDword && value->Type != RegBinary) {
            value->Type = RegNone;
        }
        if (!session.SetValue(to, name, *value)) {
            throw SetDataFailed(name);
        }
    };
    // The unnamed default value is copied first, then skipped in the loop, so it comes first in
    // the new key's creation order wherever it stood in the old one.
    copy("");
    for (const auto& name : session.ValueNames(from)) {
        if (!name.empty()) {
            copy(name);
        }
    }
}

// Works depth first: each subkey is created, given its values, and then its own subkeys are copied
// the same way.
void Registry::CopyKeys(const std::string& from, const std::string& to) {
    RegistrySession& session = Use();
    for (const auto& name : session.SubKeyNames(from)) {
        const std::string subFrom = Join(from, name);
        const std::string subTo = Join(to, name);
        if (!session.CreateKey(subTo)) {
            throw RegistryError("Failed to create key " + name);
        }
        CopyValues(subFrom, subTo);
        CopyKeys(subFrom, subTo);
    }
}

std::vector<std::string> Registry::GetKeyNames() {
    return Current ? Use().SubKeyNames(*Current) : std::vector<std::string>();
}

std::vector<std::string> Registry::GetValueNames() {
    return Current ? Use().ValueNames(*Current) : std::vector<std::string>();
}

bool Registry::ValueExists(std::string_view name) {
    return FindValue(name) != nullptr;
}

std::optional<RegValue> Registry::ReadValue(std::string_view name) {
    const RegValue* value = FindValue(name);
    return value ? std::optional<RegValue>(*value) : std::nullopt;
}

const RegValue* Registry::FindValue(std::string_view name) {
    // Called before the check of Current, so a lookup after Release() throws instead of looking
    // like a missing value.
    RegistrySession& session = Use();
    if (!Current) {
        return nullptr;
    }
    return session.QueryValue(*Current, name);
}

std::int32_t Registry::ReadInteger(std::string_view name) {
    const RegValue* value = FindValue(name);
    // Length is checked before type, so a five-byte text fails with "Failed to get data", not
    // "Invalid data type".
    if (!value || value->Data.size() > 4) {
        throw GetDataFailed(name);
    }
    if (value->Type != RegDword) {
        throw InvalidDataType(name);
    }
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < value->Data.size(); ++i) {
        // The lowest byte comes first: 2C 01 gives 0x2C + 0x100 = 300. Missing high bytes count as
        // zero, so a single FF reads as 255, not -1, and empty data reads as 0.
        n |= std::uint32_t{value->Data[i]} << (8 * i);
    }
    return static_cast<std::int32_t>(n);
}

bool Registry::ReadBool(std::string_view name) {
    return ReadInteger(name) != 0;
}

std::string Registry::ReadString(std::string_view name) {
    const RegValue* value = FindValue(name);
    // Comes before the type check, so an empty value of any type reads as the empty text.
    if (!value || value->Data.empty()) {
        return {};
    }
    if (value->Type != RegSz && value->Type != RegExpandSz) {
        throw InvalidDataType(name);
    }
    // Without a NUL, find() returns the end and the whole data is the text.
    const auto end = std::find(value->Data.begin(), value->Data.end(), std::uint8_t{0});
    return std::string(reinterpret_cast<const char*>(value->Data.data()),
                       static_cast<std::size_t>(end - value->Data.begin()));
}

std::size_t Registry::ReadBinaryData(std::string_view name, std::span<std::uint8_t> buffer) {
    const RegValue* value = FindValue(name);
    // A result of 0 can mean a missing value or an empty one; ValueExists() tells them apart.
    if (!value) {
        return 0;
    }
    if (value->Type != RegBinary || value->Data.size() > buffer.size()) {
        throw InvalidDataType(name);
    }
    std::copy(value->Data.begin(), value->Data.end(), buffer.begin());
    return value->Data.size();
}

void Registry::WriteValue(std::string_view name, const RegValue& value) {
    RegistrySession& session = Use();
    if (!Current || !session.SetValue(*Current, name, value)) {
        throw SetDataFailed(name);
    }
}

void Registry::WriteInteger(std::string_view name, std::int32_t value) {
    const auto n = static_cast<std::uint32_t>(value);
    // Stored lowest byte first, as ReadInteger() expects: 300 becomes 2C 01 00 00, and -2 becomes
    // FE FF FF FF.
    WriteValue(name, {RegDword,
                      {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                       static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)}});
}

void Registry::WriteBool(std::string_view name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void Registry::WriteString(std::string_view name, std::string_view text) {
    // When there is no NUL, find() gives npos and substr() keeps the whole text.
    text = text.substr(0, text.find('\0'));
    RegValue value{RegSz, std::vector<std::uint8_t>(text.begin(), text.end())};
    value.Data.push_back(0);
    WriteValue(name, value);
}

void Registry::WriteBinaryData(std::string_view name, std::span<const std::uint8_t> data) {
    WriteValue(name, {RegBinary, std::vector<std::uint8_t>(data.begin(), data.end())});
}

void Registry::Release() {
    CloseKey();
    // A second call finds no session and returns without committing again.
    if (!Session) {
        return;
    }
    // The session ends (and its lock is let go) whether or not the write-back succeeds.
    const std::unique_ptr<RegistrySession> session = std::move(Session);
    session->Commit();
}

} // namespace velmora::store
