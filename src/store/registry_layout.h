#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/registry_error.h"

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

// Refuses a stored count of clocks that no load could follow: a negative one, or one above the
// clock keys present (each clock has its own key, so the keys bound the count and a loop over it).
// The message names the value and the count; the caller adds the file and the key.
inline void CheckClockCount(std::int32_t count, std::size_t keysPresent) {
    const std::string value = "'" + std::string(NumberOfClocksValue) + "' is " + std::to_string(count);
    if (count < 0) {
        throw RegistryError("Invalid clock count: " + value + ", and a count cannot be negative");
    }
    if (static_cast<std::size_t>(count) > keysPresent) {
        throw RegistryError("Invalid clock count: " + value + ", but only " + std::to_string(keysPresent) +
                            " clock keys are stored");
    }
}

} // namespace velmora::store
