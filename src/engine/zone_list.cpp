#include "zone_list.h"

#include <stdexcept>
#include <string>

namespace velmora::engine {

namespace {

// Position i is the TimeZone value i stored with a clock: never reorder, insert or remove.
constexpr std::array<std::string_view, ZoneCount> Zones = {
    "(GMT -12:00) Eniwetok",                    // 0
    "(GMT -12:00) Kwajalein",                   // 1
    "(GMT -11:00) Midway Island",               // 2
    "(GMT -11:00) Samoa",                       // 3
    "(GMT -11:00) Pago Pago",                   // 4
    "(GMT -10:00) Hawaii",                      // 5
    "(GMT -10:00) Honolulu",                    // 6
    "(GMT -09:00) Alaska",                      // 7
    "(GMT -09:00) Anchorage",                   // 8
    "(GMT -08:00) Los Angeles",                 // 9
    "(GMT -08:00) Pacific Time (US & Canada)",  // 10
    "(GMT -08:00) San Francisco",               // 11
    "(GMT -08:00) Tijuana",                     // 12
    "(GMT -08:00) Vancouver",                   // 13
    "(GMT -07:00) Arizona",                     // 14
    "(GMT -07:00) Denver",                      // 15
    "(GMT -07:00) Mountain Time (US & Canada)", // 16
    "(GMT -06:00) Central Time (US & Canada)",  // 17
    "(GMT -06:00) Chicago",                     // 18
    "(GMT -06:00) Mexico City",                 // 19
    "(GMT -06:00) Saskatchewan",                // 20
    "(GMT -05:00) Bogota",                      // 21
    "(GMT -05:00) Eastern Time (US & Canada)",  // 22
    "(GMT -05:00) Indiana (East)",              // 23
    "(GMT -05:00) Lima",                        // 24
    "(GMT -05:00) Montreal",                    // 25
    "(GMT -05:00) New York",                    // 26
    "(GMT -04:00) Atlantic Time (Canada)",      // 27
    "(GMT -04:00) Caracas",                     // 28
    "(GMT -04:00) La Paz",                      // 29
    "(GMT -04:00) Santiago",                    // 30
    "(GMT -03:30) Newfoundland",                // 31
    "(GMT -03:00) Brasilia",                    // 32
    "(GMT -03:00) Buenos Aires",                // 33
    "(GMT -03:00) Georgetown",                  // 34
    "(GMT -03:00) Rio De Janeiro",              // 35
    "(GMT -02:00) Mid-Atlantic",                // 36
    "(GMT -01:00) Azores",                      // 37
    "(GMT -01:00) Cape Verde Is.",              // 38
    "(GMT) Casablanca",                         // 39
    "(GMT) Dublin",                             // 40
    "(GMT) Edinburgh",                          // 41
    "(GMT) Greenwich Mean Time",                // 42
    "(GMT) Lisbon",                             // 43
    "(GMT) London",                             // 44
    "(GMT) Monrovia",                           // 45
    "(GMT +01:00) Amsterdam",                   // 46
    "(GMT +01:00) Berlin",                      // 47
    "(GMT +01:00) Bern",                        // 48
    "(GMT +01:00) Bratislava",                  // 49
    "(GMT +01:00) Brussels",                    // 50
    "(GMT +01:00) Geneva",                      // 51
    "(GMT +01:00) Madrid",                      // 52
    "(GMT +01:00) Paris",                       // 53
    "(GMT +01:00) Prague",                      // 54
    "(GMT +01:00) Rome",                        // 55
    "(GMT +01:00) Stockholm",                   // 56
    "(GMT +01:00) Vienna",                      // 57
    "(GMT +01:00) Warsaw",                      // 58
    "(GMT +02:00) Athens",                      // 59
    "(GMT +02:00) Cairo",                       // 60
    "(GMT +02:00) Eastern Europe",              // 61
    "(GMT +02:00) Harare",                      // 62
    "(GMT +02:00) Helsinki",                    // 63
    "(GMT +02:00) Israel",                      // 64
    "(GMT +02:00) Istanbul",                    // 65
    "(GMT +02:00) Pretoria",                    // 66
    "(GMT +03:00) Baghdad",                     // 67
    "(GMT +03:00) Kuwait",                      // 68
    "(GMT +03:00) Moscow",                      // 69
    "(GMT +03:00) Nairobi",                     // 70
    "(GMT +03:00) Riyadh",                      // 71
    "(GMT +03:00) St. Petersburg",              // 72
    "(GMT +03:30) Tehran",                      // 73
    "(GMT +04:00) Abu Dhabi",                   // 74
    "(GMT +04:00) Dubai",                       // 75
    "(GMT +04:00) Kazan",                       // 76
    "(GMT +04:00) Muscat",                      // 77
    "(GMT +04:00) Tbilisi",                     // 78
    "(GMT +04:00) Volgograd",                   // 79
    "(GMT +04:30) Kabul",                       // 80
    "(GMT +05:00) Ekaterinburg",                // 81
    "(GMT +05:00) Islamabad",                   // 82
    "(GMT +05:00) Karachi",                     // 83
    "(GMT +05:00) Tashkent",                    // 84
    "(GMT +05:30) Bombay",                      // 85
    "(GMT +05:30) Calcutta",                    // 86
    "(GMT +05:30) Colombo",                     // 87
    "(GMT +05:30) Madras",                      // 88
    "(GMT +05:30) New Delhi",                   // 89
    "(GMT +06:00) Almaty",                      // 90
    "(GMT +06:00) Dhaka",                       // 91
    "(GMT +06:30) Rangoon",                     // 92
    "(GMT +07:00) Bangkok",                     // 93
    "(GMT +07:00) Hanoi",                       // 94
    "(GMT +07:00) Jakarta",                     // 95
    "(GMT +08:00) Beijing",                     // 96
    "(GMT +08:00) Chongqing",                   // 97
    "(GMT +08:00) Hong Kong",                   // 98
    "(GMT +08:00) Manila",                      // 99
    "(GMT +08:00) Perth",                       // 100
    "(GMT +08:00) Singapore",                   // 101
    "(GMT +08:00) Taipei",                      // 102
    "(GMT +08:00) Urumqi",                      // 103
    "(GMT +09:00) Osaka",                       // 104
    "(GMT +09:00) Sapporo",                     // 105
    "(GMT +09:00) Seoul",                       // 106
    "(GMT +09:00) Tokyo",                       // 107
    "(GMT +09:00) Yakutsk",                     // 108
    "(GMT +09:30) Adelaide",                    // 109
    "(GMT +09:30) Darwin",                      // 110
    "(GMT +10:00) Agana",                       // 111
    "(GMT +10:00) Brisbane",                    // 112
    "(GMT +10:00) Canberra",                    // 113
    "(GMT +10:00) Guam",                        // 114
    "(GMT +10:00) Hobart",                      // 115
    "(GMT +10:00) Melbourne",                   // 116
    "(GMT +10:00) Port Moresby",                // 117
    "(GMT +10:00) Sydney",                      // 118
    "(GMT +10:00) Vladivostok",                 // 119
    "(GMT +11:00) Magadan",                     // 120
    "(GMT +11:00) New Caledonia",               // 121
    "(GMT +11:00) Noumea",                      // 122
    "(GMT +11:00) Solomon Is.",                 // 123
    "(GMT +12:00) Auckland",                    // 124
    "(GMT +12:00) Fiji",                        // 125
    "(GMT +12:00) Kamchatka",                   // 126
    "(GMT +12:00) Marshall Is.",                // 127
    "(GMT +12:00) Suva",                        // 128
    "(GMT +12:00) Wellington",                  // 129
    "(GMT +12:45) Chatham Island",              // 130
};

static_assert(Zones[FirstClockZone] == "(GMT +05:30) Bombay");

} // namespace

const std::array<std::string_view, ZoneCount>& ZoneList() {
    return Zones;
}

std::string_view ZoneCaption(std::int32_t index) {
    if (index < 0 || index >= ZoneCount)
        throw std::out_of_range("Time zone " + std::to_string(index) + " is not in the zone list (0.." +
                                std::to_string(ZoneCount - 1) + ")");
    return Zones[static_cast<std::size_t>(index)];
}

} // namespace velmora::engine
