#pragma once

#include <stdexcept>

namespace velmora::engine {

// A zone caption whose offset part cannot be read; the message quotes the caption.
class ZoneOffsetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace velmora::engine
