#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>

// Writing numbers into the texts of a tick without going through streams or the locale.
// Internal to the engine.
namespace velmora::engine::decimal {

// Enough room for any 64-bit value.
inline constexpr int MaxDigits = 20;

// Writes value in decimal into out[0, MaxDigits) and returns the number of characters.
inline std::size_t WriteDecimal(char* out, std::int64_t value) {
    return static_cast<std::size_t>(std::to_chars(out, out + MaxDigits, value).ptr - out);
}

// At least two digits: "05", "28", "1998"; returns the number of characters.
inline std::size_t WriteTwoDigits(char* out, std::int64_t value) {
    if (value >= 0 && value < 100) {
        out[0] = static_cast<char>('0' + value / 10);
        out[1] = static_cast<char>('0' + value % 10);
        return 2;
    }
    return WriteDecimal(out, value); // only for values a carry never leaves
}

} // namespace velmora::engine::decimal
