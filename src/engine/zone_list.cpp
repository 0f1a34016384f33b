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

// Row i: the zone of the system time-zone database that entry i's city or region follows today,
// chosen by the place, not by the offset in the caption (which is out of date for some).
constexpr std::array<std::string_view, ZoneCount> IanaZones = {
    "Etc/GMT+12",                     // 0 Eniwetok: the caption's fixed -12:00 (the atoll keeps +12 today)
    "Etc/GMT+12",                     // 1 Kwajalein: as Eniwetok
    "Pacific/Midway",                 // 2 Midway Island
    "Pacific/Pago_Pago",              // 3 Samoa: American Samoa; independent Samoa moved to +13 in 2011
    "Pacific/Pago_Pago",              // 4 Pago Pago
    "Pacific/Honolulu",               // 5 Hawaii
    "Pacific/Honolulu",               // 6 Honolulu
    "America/Anchorage",              // 7 Alaska
    "America/Anchorage",              // 8 Anchorage
    "America/Los_Angeles",            // 9 Los Angeles
    "America/Los_Angeles",            // 10 Pacific Time (US & Canada)
    "America/Los_Angeles",            // 11 San Francisco
    "America/Tijuana",                // 12 Tijuana
    "America/Vancouver",              // 13 Vancouver
    "America/Phoenix",                // 14 Arizona: Arizona keeps standard time all year (the Navajo Nation aside)
    "America/Denver",                 // 15 Denver
    "America/Denver",                 // 16 Mountain Time (US & Canada)
    "America/Chicago",                // 17 Central Time (US & Canada)
    "America/Chicago",                // 18 Chicago
    "America/Mexico_City",            // 19 Mexico City
    "America/Regina",                 // 20 Saskatchewan
    "America/Bogota",                 // 21 Bogota
    "America/New_York",               // 22 Eastern Time (US & Canada)
    "America/Indiana/Indianapolis",   // 23 Indiana (East)
    "America/Lima",                   // 24 Lima
    "America/Toronto",                // 25 Montreal: America/Montreal is only a link to it
    "America/New_York",               // 26 New York
    "America/Halifax",                // 27 Atlantic Time (Canada)
    "America/Caracas",                // 28 Caracas
    "America/La_Paz",                 // 29 La Paz
    "America/Santiago",               // 30 Santiago
    "America/St_Johns",               // 31 Newfoundland
    "America/Sao_Paulo",              // 32 Brasilia: Brasilia time; the capital has no zone of its own
    "America/Argentina/Buenos_Aires", // 33 Buenos Aires
    "America/Guyana",                 // 34 Georgetown
    "America/Sao_Paulo",              // 35 Rio De Janeiro
    "Atlantic/South_Georgia", // 36 Mid-Atlantic: a -02:00 zone in the middle of the Atlantic, without daylight saving
    "Atlantic/Azores",        // 37 Azores
    "Atlantic/Cape_Verde",    // 38 Cape Verde Is.
    "Africa/Casablanca",      // 39 Casablanca
    "Europe/Dublin",          // 40 Dublin
    "Europe/London",          // 41 Edinburgh
    "Etc/GMT",                // 42 Greenwich Mean Time: the time scale itself, never shifted
    "Europe/Lisbon",          // 43 Lisbon
    "Europe/London",          // 44 London
    "Africa/Monrovia",        // 45 Monrovia
    "Europe/Amsterdam",       // 46 Amsterdam
    "Europe/Berlin",          // 47 Berlin
    "Europe/Zurich",          // 48 Bern: Switzerland's zone
    "Europe/Bratislava",      // 49 Bratislava
    "Europe/Brussels",        // 50 Brussels
    "Europe/Zurich",          // 51 Geneva: Switzerland's zone
    "Europe/Madrid",          // 52 Madrid
    "Europe/Paris",           // 53 Paris
    "Europe/Prague",          // 54 Prague
    "Europe/Rome",            // 55 Rome
    "Europe/Stockholm",       // 56 Stockholm
    "Europe/Vienna",          // 57 Vienna
    "Europe/Warsaw",          // 58 Warsaw
    "Europe/Athens",          // 59 Athens
    "Africa/Cairo",           // 60 Cairo
    "Europe/Bucharest",       // 61 Eastern Europe: a representative zone of Eastern European Time with the EU's dates
    "Africa/Harare",          // 62 Harare
    "Europe/Helsinki",        // 63 Helsinki
    "Asia/Jerusalem",         // 64 Israel
    "Europe/Istanbul",        // 65 Istanbul
    "Africa/Johannesburg",    // 66 Pretoria: the zone of South Africa
    "Asia/Baghdad",           // 67 Baghdad
    "Asia/Kuwait",            // 68 Kuwait
    "Europe/Moscow",          // 69 Moscow
    "Africa/Nairobi",         // 70 Nairobi
    "Asia/Riyadh",            // 71 Riyadh
    "Europe/Moscow",          // 72 St. Petersburg
    "Asia/Tehran",            // 73 Tehran
    "Asia/Dubai",             // 74 Abu Dhabi: the zone of the United Arab Emirates
    "Asia/Dubai",             // 75 Dubai
    "Europe/Moscow",          // 76 Kazan: Tatarstan keeps Moscow time; it has no zone of its own
    "Asia/Muscat",            // 77 Muscat
    "Asia/Tbilisi",           // 78 Tbilisi
    "Europe/Volgograd",       // 79 Volgograd
    "Asia/Kabul",             // 80 Kabul
    "Asia/Yekaterinburg",     // 81 Ekaterinburg
    "Asia/Karachi",           // 82 Islamabad: Pakistan's zone
    "Asia/Karachi",           // 83 Karachi
    "Asia/Tashkent",          // 84 Tashkent
    "Asia/Kolkata",           // 85 Bombay: India's zone, named after Kolkata
    "Asia/Kolkata",           // 86 Calcutta
    "Asia/Colombo",           // 87 Colombo
    "Asia/Kolkata",           // 88 Madras: India's zone
    "Asia/Kolkata",           // 89 New Delhi: India's zone
    "Asia/Almaty",            // 90 Almaty
    "Asia/Dhaka",             // 91 Dhaka
    "Asia/Yangon",            // 92 Rangoon: Rangoon is now Yangon
    "Asia/Bangkok",           // 93 Bangkok
    "Asia/Ho_Chi_Minh",       // 94 Hanoi: Vietnam's zone
    "Asia/Jakarta",           // 95 Jakarta
    "Asia/Shanghai",          // 96 Beijing: China's zone
    "Asia/Shanghai",          // 97 Chongqing: China's zone (Asia/Chongqing is only a link to it)
    "Asia/Hong_Kong",         // 98 Hong Kong
    "Asia/Manila",            // 99 Manila
    "Australia/Perth",        // 100 Perth
    "Asia/Singapore",         // 101 Singapore
    "Asia/Taipei",            // 102 Taipei
    "Asia/Urumqi",            // 103 Urumqi: Xinjiang time, +06:00; Beijing time would be Asia/Shanghai
    "Asia/Tokyo",             // 104 Osaka: Japan's zone
    "Asia/Tokyo",             // 105 Sapporo: Japan's zone
    "Asia/Seoul",             // 106 Seoul
    "Asia/Tokyo",             // 107 Tokyo
    "Asia/Yakutsk",           // 108 Yakutsk
    "Australia/Adelaide",     // 109 Adelaide
    "Australia/Darwin",       // 110 Darwin
    "Pacific/Guam",           // 111 Agana: Hagatna (Agana) is Guam's capital
    "Australia/Brisbane",     // 112 Brisbane
    "Australia/Sydney",       // 113 Canberra: the Australian Capital Territory follows New South Wales
    "Pacific/Guam",           // 114 Guam
    "Australia/Hobart",       // 115 Hobart
    "Australia/Melbourne",    // 116 Melbourne
    "Pacific/Port_Moresby",   // 117 Port Moresby
    "Australia/Sydney",       // 118 Sydney
    "Asia/Vladivostok",       // 119 Vladivostok
    "Asia/Magadan",           // 120 Magadan
    "Pacific/Noumea",         // 121 New Caledonia
    "Pacific/Noumea",         // 122 Noumea
    "Pacific/Guadalcanal",    // 123 Solomon Is.: the zone of the Solomon Islands
    "Pacific/Auckland",       // 124 Auckland
    "Pacific/Fiji",           // 125 Fiji
    "Asia/Kamchatka",         // 126 Kamchatka
    "Pacific/Majuro",         // 127 Marshall Is.: the capital of the Marshall Islands
    "Pacific/Fiji",           // 128 Suva: Suva is Fiji's capital
    "Pacific/Auckland",       // 129 Wellington
    "Pacific/Chatham",        // 130 Chatham Island
};

static_assert(IanaZones[FirstClockZone] == "Asia/Kolkata");

void CheckIndex(std::int32_t index) {
    if (index < 0 || index >= ZoneCount) {
        throw std::out_of_range("Time zone " + std::to_string(index) + " is not in the zone list (0.." +
                                std::to_string(ZoneCount - 1) + ")");
    }
}

} // namespace

const std::array<std::string_view, ZoneCount>& ZoneList() {
    return Zones;
}

std::string_view ZoneCaption(std::int32_t index) {
    CheckIndex(index);
    return Zones[static_cast<std::size_t>(index)];
}

const std::array<std::string_view, ZoneCount>& IanaZoneList() {
    return IanaZones;
}

std::string_view IanaZoneName(std::int32_t index) {
    CheckIndex(index);
    return IanaZones[static_cast<std::size_t>(index)];
}

} // namespace velmora::engine
