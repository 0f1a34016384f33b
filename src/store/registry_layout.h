#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::store {

// The key tree of the clock set, paths from the root (HKEY_CURRENT_USER).
inline constexpr std::string_view CurrentVersionKey = "\\Software\\Orvanti\\Velmora\\2.4";
inline constexpr std::string_view CurrentClocksKey = "\\Software\\Orvanti\\Velmora\\2.4\\Clocks";

// Values of a version key.
inline constexpr std::string_view NumberOfClocksValue = "Number of Clocks";
inline constexpr std::string_view HiddenValue = "Hiden"; // the stored spelling

// The key of clock n below a clocks key: n in decimal without leading zeros.
inline std::string ClockKey(std::string_view clocksKey, std::int32_t n) {
    return std::string(clocksKey) + '\\' + std::to_string(n);
}

// The last index of a loop over a stored count, count - 1, with the overflow check that the
// lowest 32-bit count fails.
inline std::int32_t LastIndex(std::int32_t count) {
    if (count == std::numeric_limits<std::int32_t>::min()) {
        throw std::overflow_error("Integer overflow");
    }
    return count - 1;
}

} // namespace velmora::store
