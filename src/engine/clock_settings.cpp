#include "clock_settings.h"

#include <limits>
#include <string>

#include "errors.h"

namespace velmora::engine {

namespace {

// The offset part of a caption starts at its sixth character: "(GMT +05:30) ..." -> "+05:30".
constexpr std::size_t OffsetStart = 5;

[[noreturn]] void ThrowBadOffset(std::string_view what, std::string_view caption) {
    std::string message;
    message.reserve(what.size() + caption.size() + 64);
    message.append(what).append(" in the zone caption \"").append(caption).append("\"");
    throw ZoneOffsetError(message);
}

// A whole decimal integer with an optional sign: "+05", "-03", "30". Anything else, blanks
// included, is not a number here; nor is a value outside 32 bits.
std::int32_t ReadInteger(std::string_view text, std::string_view caption) {
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    // 2^31: the magnitude of the smallest 32-bit value.
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0; // [0, 2^31] while valid
    bool valid = !digits.empty();
    for (std::size_t i = 0; valid && i < digits.size(); ++i) {
        const char c = digits[i];
        valid = c >= '0' && c <= '9';
        magnitude = magnitude * 10 + (c - '0'); // < 2^35, no overflow
        valid = valid && magnitude <= Limit;
    }
    if (!valid || (!negative && magnitude == Limit)) {
        ThrowBadOffset("'" + std::string(text) + "' is not a valid integer value", caption);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

ZoneOffset ParseZoneOffset(std::string_view caption) {
    const std::size_t close = caption.find(')');
    if (close == std::string_view::npos || close <= OffsetStart) {
        return {};
    }
    const std::string_view offset = caption.substr(OffsetStart, close - OffsetStart);
    const std::size_t colon = offset.find(':');
    if (colon == std::string_view::npos) {
        ThrowBadOffset("'" + std::string(offset) + "' is not a valid zone offset (hours:minutes)", caption);
    }
    ZoneOffset result;
    result.Hours = ReadInteger(offset.substr(0, colon), caption);
    result.Minutes = ReadInteger(offset.substr(colon + 1), caption);
    // West of GMT the minutes count backwards with the hours: "-03:30" is -3 h -30 min.
    if (offset.front() == '-') {
        result.Minutes = static_cast<std::int32_t>(-std::int64_t{result.Minutes}); // wraps only for -2^31
    }
    return result;
}

} // namespace velmora::engine
