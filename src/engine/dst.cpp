#include "dst.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "civil_days.h"
#include "zone_time.h"

namespace velmora::engine {

namespace {

using civil::FloorMod;

constexpr std::uint8_t DefaultShiftMinutes = 60;

// Day bytes are 0 and the minute is 0 in every default; in the SundayOnOrAfter form the minute
// byte holds the day N.
constexpr DstRule StartOn(std::int16_t selector, std::uint8_t month, std::uint8_t hour, std::uint8_t minute = 0) {
    return {1, 0, selector, 0, month, hour, minute};
}
constexpr DstRule EndOn(std::int16_t selector, std::uint8_t month, std::uint8_t hour, std::uint8_t minute = 0) {
    return {DefaultShiftMinutes, 0, selector, 0, month, hour, minute};
}

constexpr DstInfo NoDst{{0, 0, 0, 0, 0, 0, 0}, {DefaultShiftMinutes, 0, 0, 0, 0, 0, 0}};
constexpr DstInfo UnitedStates{StartOn(FirstSunday, 4, 2), EndOn(LastSunday, 10, 2)};
constexpr DstInfo CentralEurope{StartOn(LastSunday, 3, 2), EndOn(LastSunday, 10, 2)};
constexpr DstInfo WesternEurope{StartOn(LastSunday, 3, 1), EndOn(LastSunday, 10, 1)};
constexpr DstInfo Britain{StartOn(LastSunday, 4, 1), EndOn(LastSunday, 10, 1)};
constexpr DstInfo Greece{StartOn(LastSunday, 3, 3), EndOn(LastSunday, 10, 3)};
constexpr DstInfo Iraq{StartOn(LastSunday, 3, 1), EndOn(LastSunday, 9, 1)};
constexpr DstInfo Russia{StartOn(LastSunday, 3, 0), EndOn(LastSunday, 10, 0)};
constexpr DstInfo SouthEastAustralia{StartOn(LastSunday, 10, 2), EndOn(LastSunday, 3, 2)};
constexpr DstInfo NewZealand{StartOn(FirstSunday, 10, 0), EndOn(SundayOnOrAfter, 3, 0, 15)};
constexpr DstInfo Chile{StartOn(SundayOnOrAfter, 10, 0, 9), EndOn(SundayOnOrAfter, 3, 0, 9)};
constexpr DstInfo Brazil{StartOn(SundayOnOrAfter, 10, 0, 1), EndOn(SundayOnOrAfter, 2, 0, 11)};
constexpr DstInfo Egypt{StartOn(1, 5, 0), EndOn(1, 10, 0)};
constexpr DstInfo Israel{StartOn(29, 3, 0), EndOn(6, 9, 0)};

// Row i is the default rule of zone i of the zone list.
constexpr std::array<DstInfo, ZoneCount> DefaultRules = {
    NoDst,              // 0 Eniwetok
    NoDst,              // 1 Kwajalein
    NoDst,              // 2 Midway Island
    NoDst,              // 3 Samoa
    NoDst,              // 4 Pago Pago
    NoDst,              // 5 Hawaii
    NoDst,              // 6 Honolulu
    UnitedStates,       // 7 Alaska
    UnitedStates,       // 8 Anchorage
    UnitedStates,       // 9 Los Angeles
    UnitedStates,       // 10 Pacific Time (US & Canada)
    UnitedStates,       // 11 San Francisco
    NoDst,              // 12 Tijuana
    UnitedStates,       // 13 Vancouver
    NoDst,              // 14 Arizona
    NoDst,              // 15 Denver
    NoDst,              // 16 Mountain Time (US & Canada)
    NoDst,              // 17 Central Time (US & Canada)
    UnitedStates,       // 18 Chicago
    UnitedStates,       // 19 Mexico City
    NoDst,              // 20 Saskatchewan
    NoDst,              // 21 Bogota
    NoDst,              // 22 Eastern Time (US & Canada)
    NoDst,              // 23 Indiana (East)
    NoDst,              // 24 Lima
    UnitedStates,       // 25 Montreal
    UnitedStates,       // 26 New York
    NoDst,              // 27 Atlantic Time (Canada)
    NoDst,              // 28 Caracas
    NoDst,              // 29 La Paz
    Chile,              // 30 Santiago
    UnitedStates,       // 31 Newfoundland
    NoDst,              // 32 Brasilia
    NoDst,              // 33 Buenos Aires
    NoDst,              // 34 Georgetown
    Brazil,             // 35 Rio De Janeiro
    NoDst,              // 36 Mid-Atlantic
    NoDst,              // 37 Azores
    NoDst,              // 38 Cape Verde Is.
    NoDst,              // 39 Casablanca
    WesternEurope,      // 40 Dublin
    NoDst,              // 41 Edinburgh
    NoDst,              // 42 Greenwich Mean Time
    WesternEurope,      // 43 Lisbon
    Britain,            // 44 London
    NoDst,              // 45 Monrovia
    CentralEurope,      // 46 Amsterdam
    CentralEurope,      // 47 Berlin
    NoDst,              // 48 Bern
    NoDst,              // 49 Bratislava
    CentralEurope,      // 50 Brussels
    CentralEurope,      // 51 Geneva
    CentralEurope,      // 52 Madrid
    CentralEurope,      // 53 Paris
    CentralEurope,      // 54 Prague
    CentralEurope,      // 55 Rome
    CentralEurope,      // 56 Stockholm
    CentralEurope,      // 57 Vienna
    CentralEurope,      // 58 Warsaw
    Greece,             // 59 Athens
    Egypt,              // 60 Cairo
    NoDst,              // 61 Eastern Europe
    NoDst,              // 62 Harare
    CentralEurope,      // 63 Helsinki
    Israel,             // 64 Israel
    CentralEurope,      // 65 Istanbul
    NoDst,              // 66 Pretoria
    Iraq,               // 67 Baghdad
    NoDst,              // 68 Kuwait
    Russia,             // 69 Moscow
    NoDst,              // 70 Nairobi
    NoDst,              // 71 Riyadh
    NoDst,              // 72 St. Petersburg
    NoDst,              // 73 Tehran
    NoDst,              // 74 Abu Dhabi
    NoDst,              // 75 Dubai
    NoDst,              // 76 Kazan
    NoDst,              // 77 Muscat
    NoDst,              // 78 Tbilisi
    NoDst,              // 79 Volgograd
    NoDst,              // 80 Kabul
    NoDst,              // 81 Ekaterinburg
    NoDst,              // 82 Islamabad
    NoDst,              // 83 Karachi
    NoDst,              // 84 Tashkent
    NoDst,              // 85 Bombay
    NoDst,              // 86 Calcutta
    NoDst,              // 87 Colombo
    NoDst,              // 88 Madras
    NoDst,              // 89 New Delhi
    NoDst,              // 90 Almaty
    NoDst,              // 91 Dhaka
    NoDst,              // 92 Rangoon
    NoDst,              // 93 Bangkok
    NoDst,              // 94 Hanoi
    NoDst,              // 95 Jakarta
    NoDst,              // 96 Beijing
    NoDst,              // 97 Chongqing
    NoDst,              // 98 Hong Kong
    NoDst,              // 99 Manila
    NoDst,              // 100 Perth
    NoDst,              // 101 Singapore
    NoDst,              // 102 Taipei
    NoDst,              // 103 Urumqi
    NoDst,              // 104 Osaka
    NoDst,              // 105 Sapporo
    NoDst,              // 106 Seoul
    NoDst,              // 107 Tokyo
    NoDst,              // 108 Yakutsk
    SouthEastAustralia, // 109 Adelaide
    NoDst,              // 110 Darwin
    NoDst,              // 111 Agana
    NoDst,              // 112 Brisbane
    NoDst,              // 113 Canberra
    NoDst,              // 114 Guam
    NoDst,              // 115 Hobart
    SouthEastAustralia, // 116 Melbourne
    NoDst,              // 117 Port Moresby
    SouthEastAustralia, // 118 Sydney
    Russia,             // 119 Vladivostok
    NoDst,              // 120 Magadan
    NoDst,              // 121 New Caledonia
    NoDst,              // 122 Noumea
    NoDst,              // 123 Solomon Is.
    NewZealand,         // 124 Auckland
    NoDst,              // 125 Fiji
    Russia,             // 126 Kamchatka
    NoDst,              // 127 Marshall Is.
    NoDst,              // 128 Suva
    NewZealand,         // 129 Wellington
    NewZealand,         // 130 Chatham Island
};

static_assert(std::count(DefaultRules.begin(), DefaultRules.end(), NoDst) == 89);
static_assert(std::all_of(DefaultRules.begin(), DefaultRules.end(),
                          [](const DstInfo& row) { return row.ShiftMinutes() == DefaultShiftMinutes; }));

// A transition or a date-time within its year, compared field by field in this order.
struct Moment {
    std::int64_t Month;
    std::int64_t Day;
    std::int64_t Hour;
    std::int64_t Minute;

    friend auto operator<=>(const Moment&, const Moment&) = default;
};

// Days from the epoch; a month byte outside 1..12 (only in a hand-edited record) counts on
// into the neighbouring years.
std::int64_t DayNumber(std::int64_t year, std::int64_t month, std::int64_t day) {
    const std::int64_t month0 = month - 1;
    return civil::DaysFromCivil(year + civil::FloorDiv(month0, 12), static_cast<int>(FloorMod(month0, 12)) + 1, day);
}

// The moment of a transition in t's year. Weekdays are counted from t's own Day and Weekday.
Moment TransitionIn(const DstRule& rule, const ZoneDateTime& t, std::int64_t tDayNumber) {
    const std::int64_t month = rule.Month;
    // Weekday of the 1st of the month: [0, 6].
    const std::int64_t firstWeekday = FloorMod(t.Weekday + (DayNumber(t.Year, month, 1) - tDayNumber), 7);
    // Days from a weekday to the next Sunday, itself included: [0, 6].
    const auto daysToSunday = [](std::int64_t weekday) { return FloorMod(7 - weekday, 7); };
    switch (rule.Selector) {
    case FirstSunday:
        return {month, 1 + daysToSunday(firstWeekday), rule.Hour, rule.Minute};
    case LastSunday: {
        const std::int64_t last = MonthLength(t.Year, static_cast<int>(month)); // [28, 31]
        const std::int64_t lastWeekday = FloorMod(firstWeekday + last - 1, 7);  // [0, 6]
        return {month, last - lastWeekday, rule.Hour, rule.Minute};
    }
    case SundayOnOrAfter: {
        const std::int64_t n = rule.Minute; // the day N; the transition is on the full hour
        return {month, n + daysToSunday(FloorMod(firstWeekday + n - 1, 7)), rule.Hour, 0};
    }
    default: // a fixed day of the month; 0 counts as the 1st
        return {month, std::max<std::int64_t>(1, rule.Selector), rule.Hour, rule.Minute};
    }
}

} // namespace

DstBytes ToBytes(const DstInfo& info) {
    return std::bit_cast<DstBytes>(info);
}

DstInfo FromBytes(const DstBytes& bytes) {
    return std::bit_cast<DstInfo>(bytes);
}

const std::array<DstInfo, ZoneCount>& DefaultDstTable() {
    return DefaultRules;
}

DstInfo DefaultDst(std::int32_t timeZone) {
    if (timeZone < 0 || timeZone >= ZoneCount) {
        throw std::out_of_range("Time zone " + std::to_string(timeZone) +
                                " has no default daylight-saving rule (zones are 0.." + std::to_string(ZoneCount - 1) +
                                ")");
    }
    return DefaultRules[static_cast<std::size_t>(timeZone)];
}

DstMoment TransitionMoment(const DstRule& rule, int year) {
    ZoneDateTime newYear;
    newYear.Year = static_cast<std::uint16_t>(year);
    const std::int64_t days = DayNumber(year, 1, 1);
    newYear.Weekday = civil::WeekdayFromDays(days);
    const Moment moment = TransitionIn(rule, newYear, days);
    return {moment.Month, moment.Day, moment.Hour, moment.Minute};
}

void ApplyDaylightSaving(const DstInfo& info, ZoneDateTime& t) {
    if (!info.Enabled()) {
        return;
    }
    const std::int64_t tDayNumber = DayNumber(t.Year, t.Month, t.Day);
    const Moment start = TransitionIn(info.Start, t, tDayNumber);
    const Moment end = TransitionIn(info.End, t, tDayNumber);
    const Moment now{t.Month, t.Day, t.Hour, t.Minute};
    // Northern rules run from start to end within the year, southern ones across the new year.
    const bool inForce = start < end ? (start <= now && now < end) : start > end && (start <= now || now < end);
    if (inForce) {
        t.Minute += info.ShiftMinutes();
    }
}

} // namespace velmora::engine
