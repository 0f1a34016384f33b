/*
 * Runs typed queries against the world's cities and checks which places come back, in which order
 * and in which language. A query goes to the cached finder of its language, and the zone of the
 * place it returns is compared with the expected one after both have passed through ICU's
 * canonical ids, so the age of the tz names does not matter. One group of tests takes its
 * expectations from the program's own zone list, another from ICU's list of zones per country. The
 * last tests cover offsets at a fixed instant, the choice of language from the environment, and
 * the text shown for a place built by hand. Finders and environment variables are shared by the
 * whole process, so a test that changes a variable has to put it back.
 */
#include <gtest/gtest.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/zone_list.h"
#include "places/place_finder.h"
#include "places/place_text.h"

namespace velmora::places {
namespace {

// One finder per language for the whole program: building one reads every city.
const PlaceFinder& Finder(const std::string& locale) {
    // Map nodes stay where they are and the finder sits behind a pointer, so a returned reference
    // remains valid when another language is added later. Nothing locks the map, so calls must
    // come from one thread at a time.
    static std::map<std::string, std::unique_ptr<PlaceFinder>> finders;
    // The first lookup of a language inserts a null pointer. If building the finder throws, that
    // null stays and the next call tries again.
    auto& finder = finders[locale];
    if (!finder) {
        // LANGUAGE would outrank the finder's language in gettext.
        unsetenv("LANGUAGE");
        // The locale string is the map key as it stands, so two spellings of one language would
        // build two finders.
        finder = MakeWorldPlaceFinder(locale);
    }
    return *finder;
}

// Two names of one zone, whatever the tz release calls it ("Europe/Kiev", "Europe/Kyiv"), through
// ICU's own table of aliases rather than the finder's choice of name.
std::string CanonicalZone(const std::string& zone) {
    // ICU's default for a string is empty, and the id is written here only when the call succeeds.
    icu::UnicodeString canonical;
    UBool system = false;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(icu::UnicodeString::fromUTF8(zone), canonical, system, status);
    // An id that ICU rejects is compared by its own spelling. The comparison then still works, but
    // two aliases of such a zone would count as different.
    if (U_FAILURE(status)) {
        return zone;
    }
    std::string result;
    canonical.toUTF8String(result);
    return result;
}

// Seconds since the epoch, for tests that compare zones or names and do not look at the offset,
// which would change with the season.
std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// A row may stop after Zone; Shown then takes its default, the empty string, and the displayed
// name is not compared.
struct QueryCase {
    const char* Name;
    const char* Locale;
    const char* Query;
    const char* Zone;       // of the first place found
    const char* Shown = ""; // the first place's name, where the row checks it
};

class FirstPlaceTest : public ::testing::TestWithParam<QueryCase> {};

// Up to ten places are asked for, but just the first one is judged, so this checks the ranking as
// well as the match.
TEST_P(FirstPlaceTest, IsInTheExpectedZone) {
    const QueryCase& c = GetParam();
    const std::vector<Place> found = Finder(c.Locale).Find(c.Query, 10, Now());
    // Must stop the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(found.empty()) << c.Query;
    // Both sides go through the alias table. A row with "Europe/Kyiv" therefore passes when the
    // finder answers "Europe/Kiev", provided ICU knows both as one zone.
    EXPECT_EQ(CanonicalZone(found.front().Zone), CanonicalZone(c.Zone))
        << c.Query << " found " << found.front().Name << ", " << found.front().Country << " in " << found.front().Zone;
    if (*c.Shown != '\0') {
        EXPECT_EQ(found.front().Name, c.Shown) << c.Query;
    }
}

// Name becomes part of the test's name, so it must be unique in this table and hold just ASCII
// letters, digits and underscores. Where several places could match, the expected zone also fixes
// which one ranks first: "Geneva" must lead to Europe/Zurich, and "Toronto" to America/Toronto.
const QueryCase QueryCases[] = {
    // Case and accents are ignored.
    {"en_accents_left_out", "en_US.UTF-8", "sao paulo", "America/Sao_Paulo"},
    {"en_capitals", "en_US.UTF-8", "SÃO PAULO", "America/Sao_Paulo"},
    {"en_zurich", "en_US.UTF-8", "zurich", "Europe/Zurich"},
    {"en_reykjavik", "en_US.UTF-8", "reykjavik", "Atlantic/Reykjavik"},
    {"en_new_york", "en_US.UTF-8", "new york", "America/New_York"},
    {"en_sharp_s", "de_DE.UTF-8", "GIESSEN", "Europe/Berlin"},
    // Prefixes and whole words.
    {"en_prefix", "en_US.UTF-8", "johannesb", "Africa/Johannesburg"},
    {"en_prefix_vladiv", "en_US.UTF-8", "vladiv", "Asia/Vladivostok"},
    {"en_later_word", "en_US.UTF-8", "lumpur", "Asia/Kuala_Lumpur"},
    {"en_later_word_prefix", "en_US.UTF-8", "salaa", "Africa/Dar_es_Salaam"},
    {"en_blanks_around", "en_US.UTF-8", "  tokyo  ", "Asia/Tokyo"},
    // Old and new names.
    {"en_kiev", "en_US.UTF-8", "Kiev", "Europe/Kyiv"},
    {"en_kyiv", "en_US.UTF-8", "Kyiv", "Europe/Kyiv", "Kyiv"},
    {"en_bombay", "en_US.UTF-8", "Bombay", "Asia/Kolkata"},
    {"en_mumbai", "en_US.UTF-8", "Mumbai", "Asia/Kolkata", "Mumbai"},
    {"en_calcutta", "en_US.UTF-8", "Calcutta", "Asia/Kolkata"},
    {"en_kolkata", "en_US.UTF-8", "Kolkata", "Asia/Kolkata"},
    {"en_saigon", "en_US.UTF-8", "Saigon", "Asia/Ho_Chi_Minh"},
    {"en_ho_chi_minh_city", "en_US.UTF-8", "Ho Chi Minh City", "Asia/Ho_Chi_Minh"},
    {"en_rangoon", "en_US.UTF-8", "Rangoon", "Asia/Yangon"},
    {"en_yangon", "en_US.UTF-8", "Yangon", "Asia/Yangon"},
    // A country finds its zones, the main one first.
    {"en_germany", "en_US.UTF-8", "germany", "Europe/Berlin"},
    {"en_japan", "en_US.UTF-8", "Japan", "Asia/Tokyo"},
    {"en_united_states", "en_US.UTF-8", "United States", "America/New_York"},
    {"en_canada", "en_US.UTF-8", "canada", "America/Toronto"},
    {"en_brazil", "en_US.UTF-8", "brazil", "America/Sao_Paulo"},
    {"en_russia", "en_US.UTF-8", "russia", "Europe/Moscow"},
    {"en_australia", "en_US.UTF-8", "australia", "Australia/Sydney"},
    {"en_mexico", "en_US.UTF-8", "mexico", "America/Mexico_City"},
    {"en_indonesia", "en_US.UTF-8", "indonesia", "Asia/Jakarta"},
    {"en_kazakhstan", "en_US.UTF-8", "kazakhstan", "Asia/Almaty"},
    {"en_egypt", "en_US.UTF-8", "egypt", "Africa/Cairo"},
    // A zone id finds itself.
    {"en_zone_id", "en_US.UTF-8", "America/Indiana/Indianapolis", "America/Indiana/Indianapolis"},
    {"en_zone_id_lower_case", "en_US.UTF-8", "asia/kolkata", "Asia/Kolkata"},
    {"en_zone_id_old_name", "en_US.UTF-8", "Europe/Kiev", "Europe/Kyiv"},
    {"en_zone_id_underscore", "en_US.UTF-8", "America/Argentina/Buenos_Aires", "America/Argentina/Buenos_Aires"},
    // Places that are no entry of the zone list.
    {"en_lagos", "en_US.UTF-8", "Lagos", "Africa/Lagos"},
    {"en_phoenix", "en_US.UTF-8", "Phoenix", "America/Phoenix"},
    {"en_toronto", "en_US.UTF-8", "Toronto", "America/Toronto"},
    {"en_geneva", "en_US.UTF-8", "Geneva", "Europe/Zurich"},
    {"en_munich", "en_US.UTF-8", "Munich", "Europe/Berlin", "Munich"},
    {"en_ushuaia", "en_US.UTF-8", "Ushuaia", "America/Argentina/Ushuaia"},
    // German.
    {"de_munchen", "de_DE.UTF-8", "München", "Europe/Berlin", "München"},
    {"de_munchen_without_umlaut", "de_DE.UTF-8", "munchen", "Europe/Berlin", "München"},
    {"de_english_name_shown_in_german", "de_DE.UTF-8", "Munich", "Europe/Berlin", "München"},
    {"de_moskau", "de_DE.UTF-8", "Moskau", "Europe/Moscow", "Moskau"},
    {"de_moscow_shown_in_german", "de_DE.UTF-8", "Moscow", "Europe/Moscow", "Moskau"},
    {"de_kiew", "de_DE.UTF-8", "Kiew", "Europe/Kyiv", "Kiew"},
    {"de_genf", "de_DE.UTF-8", "Genf", "Europe/Zurich"},
    {"de_wien", "de_DE.UTF-8", "Wien", "Europe/Vienna", "Wien"},
    {"de_koln", "de_DE.UTF-8", "Köln", "Europe/Berlin", "Köln"},
    {"de_deutschland", "de_DE.UTF-8", "Deutschland", "Europe/Berlin"},
    {"de_vereinigte_staaten", "de_DE.UTF-8", "Vereinigte Staaten", "America/New_York"},
    {"de_russland", "de_DE.UTF-8", "Russland", "Europe/Moscow"},
    {"de_country_in_english", "de_DE.UTF-8", "Australia", "Australia/Sydney"},
    {"de_bombay", "de_DE.UTF-8", "Bombay", "Asia/Kolkata"},
    {"de_zone_id", "de_DE.UTF-8", "America/Indiana/Indianapolis", "America/Indiana/Indianapolis"},
    // French.
    {"fr_londres", "fr_FR.UTF-8", "Londres", "Europe/London", "Londres"},
    {"fr_london_shown_in_french", "fr_FR.UTF-8", "London", "Europe/London", "Londres"},
    {"fr_geneve", "fr_FR.UTF-8", "Genève", "Europe/Zurich"},
    {"fr_geneve_without_accent", "fr_FR.UTF-8", "geneve", "Europe/Zurich"},
    {"fr_moscou", "fr_FR.UTF-8", "Moscou", "Europe/Moscow", "Moscou"},
    {"fr_varsovie", "fr_FR.UTF-8", "Varsovie", "Europe/Warsaw"},
    {"fr_le_caire", "fr_FR.UTF-8", "Le Caire", "Africa/Cairo"},
    {"fr_allemagne", "fr_FR.UTF-8", "Allemagne", "Europe/Berlin"},
    {"fr_etats_unis", "fr_FR.UTF-8", "États-Unis", "America/New_York"},
    {"fr_etats_unis_plain", "fr_FR.UTF-8", "etats unis", "America/New_York"},
    {"fr_saigon", "fr_FR.UTF-8", "Saïgon", "Asia/Ho_Chi_Minh"},
    {"fr_calcutta", "fr_FR.UTF-8", "Calcutta", "Asia/Kolkata"},
};

// ValuesIn copies the rows, but their pointers still lead to string literals, which live as long
// as the program.
INSTANTIATE_TEST_SUITE_P(Queries, FirstPlaceTest, ::testing::ValuesIn(QueryCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// Each entry of the zone list, by its own city text, finds the entry's zone first, in English and
// in German.
class ZoneListNameTest : public ::testing::TestWithParam<const char*> {};

// Walks the whole zone list in one test per language. An entry with no match ends the walk through
// ASSERT, while a wrong zone is reported and the walk goes on.
TEST_P(ZoneListNameTest, FindsTheEntrysZone) {
    const PlaceFinder& finder = Finder(GetParam());
    for (std::int32_t i = 0; i < engine::ZoneCount; ++i) {
        const std::string_view caption = engine::ZoneCaption(i);
        // Skips the closing bracket and the blank after it: in "(GMT) Greenwich Mean Time" the
        // bracket is at 4, so the text from 6 on is "Greenwich Mean Time". A caption without a
        // bracket would not fail here: npos + 2 wraps round to 1 and cuts off just the first
        // character.
        const std::string city(caption.substr(caption.find(')') + 2));
        // A limit of 1 is enough, since the entry's zone has to come first.
        const std::vector<Place> found = finder.Find(city, 1, Now());
        ASSERT_FALSE(found.empty()) << city;
        EXPECT_EQ(CanonicalZone(found.front().Zone), CanonicalZone(std::string(engine::IanaZoneName(i))))
            << "entry " << i << " " << city << " found " << found.front().Name << " in " << found.front().Zone;
    }
}

// Test names cannot hold the hyphen-like marks of a locale, so the language code alone is used:
// "en" and "de". A second locale of the same language would give a duplicate name.
INSTANTIATE_TEST_SUITE_P(Languages, ZoneListNameTest, ::testing::Values("en_US.UTF-8", "de_DE.UTF-8"),
                         [](const auto& row) { return std::string(row.param).substr(0, 2); });

// The countries with several zones bring all of them; most countries bring one.
struct CountryCase {
    // Sent to the English finder, so it has to be the country's English name.
    const char* Query;
    // The two-letter country code is given to ICU, compared with the places found, and used as the
    // test's name.
    const char* Code;
    bool AllZones; // else exactly one
};

class CountryZonesTest : public ::testing::TestWithParam<CountryCase> {};

// Compares sets of canonical zones, so many cities in one zone count once and aliases fall
// together.
TEST_P(CountryZonesTest, FindsTheCountrysZones) {
    const CountryCase& c = GetParam();
    std::set<std::string> expected;
    UErrorCode status = U_ZERO_ERROR;
    // The caller owns the enumeration ICU returns. The null argument stands for a raw offset and
    // means that zones of all offsets are wanted.
    std::unique_ptr<icu::StringEnumeration> ids(
        icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, c.Code, nullptr, status));
    ASSERT_TRUE(U_SUCCESS(status));
    // next() gives null at the end and also on an error, so the loop ends in both cases.
    for (const char* id = ids->next(nullptr, status); id != nullptr; id = ids->next(nullptr, status)) {
        expected.insert(CanonicalZone(id));
    }
    std::set<std::string> found;
    // The limit is set high because many cities of one country may share a zone, and a low limit
    // could cut the list before each zone has appeared.
    for (const Place& place : Finder("en_US.UTF-8").Find(c.Query, 1000, Now())) {
        // The query text may also match places in other countries, and their zones would spoil the
        // comparison.
        if (place.CountryCode == c.Code) {
            found.insert(CanonicalZone(place.Zone));
        }
    }
    if (c.AllZones) {
        // With one expected zone or none, the checks below would say little. After this, at most
        // two zones may be missing: if ICU lists 29, finding 27 passes and finding 26 fails.
        ASSERT_GT(expected.size(), 1U) << c.Query;
        // Zones that the installed tz database no longer has are left out; nothing else is.
        EXPECT_GE(found.size() + 2, expected.size()) << c.Query;
        // The size check alone would accept a wrong zone in place of a missing one, so each zone
        // found must also be among ICU's.
        for (const std::string& zone : found) {
            EXPECT_EQ(expected.count(zone), 1U) << zone << " is no zone of " << c.Query;
        }
    } else {
        // ICU's list is not consulted here. However many cities are found, their zones must come
        // down to exactly one.
        EXPECT_EQ(found.size(), 1U) << c.Query;
    }
}

// The flag picks the branch of the test: true compares with ICU's set, false demands a single
// zone.
const CountryCase CountryCases[] = {
    {"United States", "US", true}, {"Canada", "CA", true}, {"Brazil", "BR", true},    {"Russia", "RU", true},
    {"Australia", "AU", true},     {"Mexico", "MX", true}, {"Indonesia", "ID", true}, {"Kazakhstan", "KZ", true},
    {"France", "FR", false},       {"Japan", "JP", false}, {"India", "IN", false},    {"Kenya", "KE", false},
};

INSTANTIATE_TEST_SUITE_P(Countries, CountryZonesTest, ::testing::ValuesIn(CountryCases),
                         [](const auto& row) { return std::string(row.param.Code); });

// The instant is fixed so that the expected offsets do not depend on the day the test runs.
TEST(PlaceFinderTest, GivesNamesRegionCountryZoneAndOffset) {
    // 2024-07-01 12:00 UTC: summer time in Kyiv (+03:00, standard +02:00).
    const std::int64_t july = 1719835200;
    // The German finder is used so that the shown name and the English name differ.
    const std::vector<Place> found = Finder("de_DE.UTF-8").Find("Kiew", 1, july);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].Name, "Kiew");
    EXPECT_EQ(found[0].EnglishName, "Kyiv");
    EXPECT_EQ(found[0].Country, "Ukraine");
    EXPECT_EQ(found[0].CountryCode, "UA");
    // The offset in force at the given instant, 10800 seconds, against the standard one of 7200;
    // the hour between them is summer time.
    EXPECT_EQ(found[0].OffsetSeconds, 3 * 3600);
    EXPECT_EQ(found[0].StandardOffsetSeconds, 2 * 3600);

    // Region is checked in English, where the expected spelling is "Bavaria".
    const std::vector<Place> munich = Finder("en_US.UTF-8").Find("Munich", 1, july);
    ASSERT_EQ(munich.size(), 1U);
    EXPECT_EQ(munich[0].Region, "Bavaria");
    EXPECT_EQ(munich[0].Country, "Germany");
}

TEST(PlaceFinderTest, BlankOrUnknownFindsNothing) {
    const PlaceFinder& finder = Finder("en_US.UTF-8");
    // An empty query must not count as a prefix of every name.
    EXPECT_TRUE(finder.Find("", 10, Now()).empty());
    EXPECT_TRUE(finder.Find(" -/ ", 10, Now()).empty()); // a lone "/" is no zone id either
    EXPECT_TRUE(finder.Find("qqxzv", 10, Now()).empty());
    // The middle of a word is no match: "ork" is not New York.
    for (const Place& place : finder.Find("ork", 1000, Now())) {
        // Other places may match "ork" at the start of a word, so the result need not be empty; it
        // must just not hold New York.
        EXPECT_NE(place.EnglishName, "New York");
    }
}

// "san" begins the names of more places than the limit allows, so exactly ten must come back.
TEST(PlaceFinderTest, KeepsToTheLimitAndShowsOnePlacePerNameAndZone) {
    const std::vector<Place> found = Finder("en_US.UTF-8").Find("san", 10, Now());
    ASSERT_EQ(found.size(), 10U);
    std::set<std::pair<std::string, std::string>> seen;
    for (const Place& place : found) {
        // insert() reports false for a pair already seen. Two places of one name are allowed when
        // their zones differ.
        EXPECT_TRUE(seen.insert({place.EnglishName, place.Zone}).second) << place.EnglishName << " " << place.Zone;
    }
}

// Takes the variables away one by one to show their order: LC_ALL first, then LC_MESSAGES, then
// LANG.
TEST(PlaceFinderTest, UserLocaleFollowsTheEnvironment) {
    // Copies the value, because the pointer from getenv may no longer be valid after setenv or
    // unsetenv. A variable that is not set gives nullopt, which is kept apart from one set to an
    // empty string.
    const auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto all = keep("LC_ALL"), messages = keep("LC_MESSAGES"), lang = keep("LANG");
    // A value left in LC_ALL would outrank both variables set next.
    unsetenv("LC_ALL");
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(UserLocale(), "fr_FR.UTF-8");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(UserLocale(), "de_DE.UTF-8");
    // LANG still asks for German here, yet the answer is empty: a C locale in LC_ALL wins and does
    // not fall through to LANG.
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(UserLocale(), "");
    // The checks above use EXPECT, so a failed one still reaches this loop. The first pair spells
    // out its type, and the two braced ones take it over.
    for (const auto& [name, value] : {std::pair{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}}) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
}

// No finder is involved: the time comes from OffsetSeconds and the given instant, and Zone is just
// printed.
TEST(PlaceTextTest, ShowsTheLocalTimeAtThePlace) {
    Place place;
    place.Name = "Kiew";
    place.Country = "Ukraine";
    place.Zone = "Europe/Kyiv";
    place.OffsetSeconds = 3 * 3600;
    const std::int64_t july = 1719835200; // 2024-07-01 12:00 UTC
    EXPECT_EQ(LocalTimeText(place, july), "15:00");
    // The four columns are separated by tabs, in the order name, country, zone, time.
    EXPECT_EQ(PlaceLine(place, july), "Kiew\tUkraine\tEurope/Kyiv\t15:00");
    place.OffsetSeconds = -(12 * 3600 + 30 * 60); // back across midnight
    EXPECT_EQ(LocalTimeText(place, july), "23:30");
    // One second before the epoch is 23:59:59; less 12:30 that is 11:29:59, and the seconds are
    // dropped. The sum, -45001, is negative, so the remainder by a day has to be brought up to
    // 41399.
    EXPECT_EQ(LocalTimeText(place, -1), "11:29"); // before 1970
}

} // namespace
} // namespace velmora::places
