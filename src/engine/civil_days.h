#pragma once

#include <cstdint>

// Day counting in the proleptic Gregorian calendar, for the carry of a broken-down date and the
// weekday of a transition date. Internal to the engine.
namespace velmora::engine::civil {

// Division and remainder rounded towards minus infinity; divisor > 0. The remainder is in
// [0, divisor - 1].
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t divisor) {
    return (a >= 0 ? a : a - (divisor - 1)) / divisor;
}
constexpr std::int64_t FloorMod(std::int64_t a, std::int64_t divisor) {
    return a - FloorDiv(a, divisor) * divisor;
}

// Days from 1970-01-01 to year/month/day; month in [1, 12], day any value (counted on from the
// 1st). Eras of 400 years (146097 days) keep the arithmetic unsigned within an era.
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0; // years start in March
    const std::int64_t era = FloorDiv(year, 400);
    const auto yoe = static_cast<unsigned>(year - era * 400);                 // [0, 399]
    const auto mp = static_cast<unsigned>(month > 2 ? month - 3 : month + 9); // [0, 11], March = 0
    const unsigned doyFirst = (153 * mp + 2) / 5;                             // [0, 337], day of year of the 1st
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doyFirst;          // [0, 146096]
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + (day - 1);
}

struct CivilDate {
    std::int64_t Year;
    int Month; // [1, 12]
    int Day;   // [1, 31]
};

// The inverse of DaysFromCivil.
constexpr CivilDate CivilFromDays(std::int64_t days) {
    days += 719468; // days from 0000-03-01
    const std::int64_t era = FloorDiv(days, 146097);
    const auto doe = static_cast<unsigned>(days - era * 146097);                // [0, 146096]
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365], March 1st = 0
    const unsigned mp = (5 * doy + 2) / 153;                                    // [0, 11], March = 0
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;                          // [1, 31]
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;                           // [1, 12]
    const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, static_cast<int>(month), static_cast<int>(day)};
}

// Weekday of a day count, 0 = Sunday; 1970-01-01 was a Thursday.
constexpr int WeekdayFromDays(std::int64_t days) {
    return static_cast<int>(FloorMod(days + 4, 7)); // [0, 6]
}

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(2000, 3, 1) == 11017);
static_assert(CivilFromDays(11016).Month == 2 && CivilFromDays(11016).Day == 29);
static_assert(WeekdayFromDays(DaysFromCivil(1998, 6, 5)) == 5); // a Friday

} // namespace velmora::engine::civil
