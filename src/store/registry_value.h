#pragma once

#include <cstdint>
#include <vector>

namespace velmora::store {

// Registry value types, numbered as in the registry itself; any other 32-bit number is kept as is.
using RegType = std::uint32_t;
inline constexpr RegType RegNone = 0;
inline constexpr RegType RegSz = 1;
inline constexpr RegType RegExpandSz = 2;
inline constexpr RegType RegBinary = 3;
inline constexpr RegType RegDword = 4;
inline constexpr RegType RegMultiSz = 7;

// One typed value: the type number and the data bytes exactly as stored.
struct RegValue {
    RegType Type = RegNone;
    std::vector<std::uint8_t> Data;

    friend bool operator==(const RegValue&, const RegValue&) = default;
};

} // namespace velmora::store
