#pragma once

#include <stdexcept>

namespace velmora::store {

// A failure of the registry access: a value that cannot be read or written, or a store that
// cannot be read or written back. The message is the whole text shown to the user.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace velmora::store
