/*
 * Builds one table of places in memory and answers queries by scanning it from end to end. The
 * constructor takes zones first, then cities, then the captions of the program's list; the order
 * matters, because cities add their population to zone entries already present, and captions mark
 * an existing entry before a new one is made. Names and queries both pass through SearchKey, so
 * matching is plain text comparison. Find ranks the matches, drops repeats and works out offsets
 * for the requested instant on copies, leaving the table unchanged.
 */
#include <date/tz.h>
#include <geonames/geonames.h>
#include <unicode/locid.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/zone_database.h"
#include "engine/zone_list.h"
#include "places/place_finder.h"
#include "places/search_key.h"

namespace velmora::places {

namespace {

std::string Utf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

icu::UnicodeString Unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

// "de_DE.UTF-8@euro" -> "de_DE".
std::string BaseLocale(const std::string& locale) {
    // Without "." or "@" the search gives npos, and substr then returns the whole string.
    return locale.substr(0, locale.find_first_of(".@"));
}

// The zone names that the tz database's own tables list: the current name of each zone it keeps
// (Europe/Kyiv where older releases had Europe/Kiev).
std::set<std::string> TabulatedZones() {
    // An empty TZDIR counts as unset.
    const char* dir = std::getenv("TZDIR");
    const std::string root = dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
    std::set<std::string> zones;
    for (const char* table : {"zone1970.tab", "zone.tab"}) {
        // A table that cannot be opened yields no lines, so the set may end up smaller or empty;
        // ZoneNames then falls back to its second pass.
        std::ifstream in(root + "/" + table);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::istringstream fields(line);
            std::string codes, coordinates, zone;
            // The first three columns are country codes, coordinates and zone name. A line with
            // fewer is skipped, and whatever follows the third is ignored.
            if (fields >> codes >> coordinates >> zone) {
                zones.insert(zone);
            }
        }
    }
    return zones;
}

// ICU's canonical id of a zone id; the id itself where ICU has none.
std::string CanonicalId(const std::string& id) {
    icu::UnicodeString canonical;
    UBool system = false;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(Unicode(id), canonical, system, status);
    return U_SUCCESS(status) ? Utf8(canonical) : id;
}

// Every name of the zone that ICU calls id: the canonical one and its aliases ("Europe/Kiev",
// "Europe/Kyiv"). Zones that merely share its rules today ("Atlantic/Reykjavik" and
// "Africa/Abidjan") are other places and stay out.
std::vector<std::string> ZoneAliases(const std::string& id) {
    const std::string canonical = CanonicalId(id);
    // The order of this list is the order in which ZoneNames::Look tries the names: the id as
    // given, then ICU's canonical id, then the rest.
    std::vector<std::string> names{id};
    if (canonical != id) {
        names.push_back(canonical);
    }
    const icu::UnicodeString key = Unicode(canonical);
    const std::int32_t count = icu::TimeZone::countEquivalentIDs(key);
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name = Utf8(icu::TimeZone::getEquivalentID(key, i));
        // The first two tests avoid duplicates of names already listed. The last drops ids that
        // ICU treats as equivalent in rules but files under another canonical id.
        if (name != id && name != canonical && CanonicalId(name) == canonical) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

// The name under which the installed tz database has the zone that ICU or GeoNames call id, and
// the zone itself; an empty name and nullptr when it has none.
class ZoneNames {
public:
    std::pair<std::string, const date::time_zone*> Resolve(const std::string& id) {
        // Failures are cached too, as an empty name with nullptr. Thousands of cities share a few
        // hundred zones, so the alias walk runs once per distinct id.
        const auto found = FCache.find(id);
        if (found != FCache.end()) {
            return found->second;
        }
        return FCache[id] = Look(id);
    }

private:
    std::pair<std::string, const date::time_zone*> Look(const std::string& id) const {
        const std::vector<std::string> names = ZoneAliases(id);
        // The database's current name first, then the name as given, then any other alias.
        for (const std::string& name : names) {
            // A name must be both tabulated and loadable here. If ICU lists Europe/Kyiv as an
            // alias of Europe/Kiev and the tables hold only the new name, an id of Europe/Kiev
            // resolves to Europe/Kyiv, even where the old name would load as well.
            if (FTabulated.count(name) != 0) {
                if (const date::time_zone* zone = engine::FindDatabaseZone(name)) {
                    return {name, zone};
                }
            }
        }
        // Reached by zones that the tables leave out, such as Etc/UTC, and by all zones when no
        // table could be read.
        for (const std::string& name : names) {
            if (const date::time_zone* zone = engine::FindDatabaseZone(name)) {
                return {name, zone};
            }
        }
        return {std::string(), nullptr};
    }

    // Read once, when the object is made; Look depends on it being filled before the first
    // Resolve.
    std::set<std::string> FTabulated = TabulatedZones();
    std::unordered_map<std::string, std::pair<std::string, const date::time_zone*>> FCache;
};

// Records where a key came from. Find uses it to rank partial matches and to choose which
// population orders an entry.
enum class KeyKind : std::uint8_t { Name, Country, Zone };

// Text is always the output of SearchKey, never the raw name, so it can be compared with a query's
// key directly.
struct Key {
    std::string Text;
    KeyKind Kind;
};

// Entries stored in the finder have a non-null Zone: the constructor skips whatever does not
// resolve, and Find dereferences it unchecked.
struct Entry {
    Place Shown; // offsets filled per query
    const date::time_zone* Zone = nullptr;
    // Together with Zone this is the identity of a place: Find drops repeats by the pair, and the
    // constructor uses it to recognise the city a zone is named after.
    std::string EnglishKey;
    std::vector<Key> Keys;
    bool ListEntry = false;           // a name of the program's zone list
    std::uint64_t Population = 0;     // of the city itself
    std::uint64_t ZonePopulation = 0; // of every city in its zone, for a match by country
};

// The same text may be kept under two kinds, as for a city state whose name is also its country's,
// because Find ranks the kinds differently. Only an exact repeat of text and kind is dropped.
void AddKey(Entry& entry, std::string_view text, KeyKind kind) {
    std::string key = SearchKey(text);
    if (key.empty()) {
        return;
    }
    for (const Key& k : entry.Keys) {
        if (k.Text == key && k.Kind == kind) {
            return;
        }
    }
    entry.Keys.push_back({std::move(key), kind});
}

// How well a key matches the query: 0 equal, 1 begins, 2 a later word begins; -1 not at all.
int MatchTier(const std::string& key, const std::string& query) {
    // The query must not be empty, since an empty one would count as the beginning of any key;
    // Find returns before this point in that case.
    if (key.size() < query.size()) {
        return -1;
    }
    if (key.compare(0, query.size(), query) == 0) {
        return key.size() == query.size() ? 0 : 1;
    }
    // Position 0 was tested above, so the search starts at 1 and key[at - 1] always exists. In
    // "new york", "york" is found at 4 after a blank and gives 2; "ork" is found at 5 after "y"
    // and gives -1.
    for (std::size_t at = key.find(query, 1); at != std::string::npos; at = key.find(query, at + 1)) {
        if (key[at - 1] == ' ' || key[at - 1] == '/') {
            return 2;
        }
    }
    return -1;
}

// Switches the calling thread's message language (which gettext, and so libgeonames, reads) for
// the object's life, with UTF-8 as the character set that gettext answers in. "C" gives the
// untranslated (English) names.
class MessageLocale {
public:
    explicit MessageLocale(const std::string& locale) {
        // If this fails, the thread's locale is left alone and the destructor has nothing to undo.
        // Categories outside the mask come from "C", so messages stay untranslated unless a name
        // below loads.
        FLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        if (FLocale == nullptr) {
            return;
        }
        const std::string base = BaseLocale(locale);
        for (const std::string& name : {locale, base + ".UTF-8", base + ".utf8", base}) {
            // An empty base produces ".UTF-8" and ".utf8", which name no language.
            if (name.empty() || name[0] == '.') {
                continue;
            }
            // On success newlocale takes over the base handle, so the old FLocale must be neither
            // used nor freed; on failure it stays valid for the next candidate.
            if (locale_t both = newlocale(LC_MESSAGES_MASK, name.c_str(), FLocale)) {
                FLocale = both;
                break;
            }
        }
        FPrevious = uselocale(FLocale);
    }
    ~MessageLocale() {
        if (FLocale != nullptr) {
            // The previous locale goes back first, because freeing one that the thread still uses
            // is undefined. The object must therefore be destroyed on the thread that made it.
            uselocale(FPrevious);
            freelocale(FLocale);
        }
    }
    MessageLocale(const MessageLocale&) = delete;
    MessageLocale& operator=(const MessageLocale&) = delete;

private:
    locale_t FLocale = nullptr;
    locale_t FPrevious = nullptr;
};

// Holds copies of the strings, since the library's city object is freed as soon as it has been
// read.
struct City {
    std::string Name;
    std::string EnglishName;
    std::string Region;
    std::string CountryCode;
    std::string CountryName; // English, GeoNames' own
    std::string Zone;
    std::uint64_t Population = 0;
};

// Constructing a std::string from a null pointer is undefined, so null becomes an empty string.
std::string Text(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// Every city of libgeonames with its name in the language of locale and in English.
std::vector<City> ReadCities(const std::string& locale) {
    const int count = geonames_get_n_cities();
    // A negative count would turn into a huge size when cast; with 0 rows the loops below do not
    // run either.
    std::vector<City> cities(static_cast<std::size_t>(std::max(count, 0)));
    {
        const MessageLocale english("C.UTF-8");
        for (int i = 0; i < count; ++i) {
            GeonamesCity* city = geonames_get_city(i);
            // The row stays blank rather than being removed, so index i means the same city in
            // both passes. The constructor later skips rows without an English name.
            if (city == nullptr) {
                continue;
            }
            City& c = cities[static_cast<std::size_t>(i)];
            c.EnglishName = Text(geonames_city_get_name(city));
            c.Region = Text(geonames_city_get_state(city));
            c.CountryCode = Text(geonames_city_get_country_code(city));
            c.CountryName = Text(geonames_city_get_country(city));
            c.Zone = Text(geonames_city_get_timezone(city));
            c.Population = geonames_city_get_population(city);
            geonames_city_free(city);
        }
    }
    // The inner block has ended, so the English locale is already undone here. The second pass
    // rereads the same indices just for the translated name.
    const MessageLocale translated(locale.empty() ? std::string("C.UTF-8") : locale);
    for (int i = 0; i < count; ++i) {
        City& c = cities[static_cast<std::size_t>(i)];
        GeonamesCity* city = geonames_get_city(i);
        c.Name = city != nullptr ? Text(geonames_city_get_name(city)) : std::string();
        if (city != nullptr) {
            geonames_city_free(city);
        }
        if (c.Name.empty()) {
            c.Name = c.EnglishName;
        }
    }
    return cities;
}

// The zone's offset without daylight saving around the period info. The system's compiled zone
// files tell only whether a period saves, not how much, so the offset is taken from the nearest
// period before it that does not save.
std::int32_t StandardOffset(const date::time_zone& zone, const date::sys_info& info) {
    date::sys_info period = info;
    // One second before a period's start lies in the period before it. For New York in July the
    // offset is -14400 with a saving; one step back reaches winter, with no saving and -18000. The
    // bound of 8 ends the walk in zones with long runs of saving periods, and the offset of the
    // last period reached is returned.
    for (int step = 0; step < 8 && period.save != std::chrono::minutes(0); ++step) {
        period = zone.get_info(period.begin - std::chrono::seconds(1));
    }
    return static_cast<std::int32_t>(period.offset.count());
}

class WorldPlaceFinder final : public PlaceFinder {
public:
    explicit WorldPlaceFinder(const std::string& locale);

    std::vector<Place> Find(std::string_view query, std::size_t limit, std::int64_t utcSeconds) const override;

private:
    std::string CountryName(const std::string& code, const icu::Locale& locale);

    // Only ever appended to, and only during construction, so positions held in zonePlace stay
    // valid. References to elements do not survive an append.
    std::vector<Entry> FEntries;
    std::map<std::pair<std::string, std::string>, std::string> FCountryNames;
};

std::string WorldPlaceFinder::CountryName(const std::string& code, const icu::Locale& locale) {
    if (code.empty()) {
        return {};
    }
    // The locale is part of the key because the constructor asks for the same country in the
    // user's language and in English.
    const auto key = std::make_pair(code, std::string(locale.getName()));
    const auto found = FCountryNames.find(key);
    if (found != FCountryNames.end()) {
        return found->second;
    }
    icu::UnicodeString name;
    // ICU hands back the code itself when it has no name for the country; the city loop tests for
    // that.
    icu::Locale("", code.c_str()).getDisplayCountry(locale, name);
    return FCountryNames[key] = Utf8(name);
}

WorldPlaceFinder::WorldPlaceFinder(const std::string& locale) {
    const std::string base = BaseLocale(locale);
    const icu::Locale user(base.empty() ? "en" : base.c_str());
    const icu::Locale english("en");
    // This status is shared by the next ICU calls. A failure in one of them leaves the zone loop
    // without a single pass, while cities and captions are still added.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::TimeZoneNames> userNames(icu::TimeZoneNames::createInstance(user, status));
    const std::unique_ptr<icu::TimeZoneNames> englishNames(icu::TimeZoneNames::createInstance(english, status));
    ZoneNames zoneNames;

    // The zones of the database, each as the place it is named after.
    std::unordered_map<const date::time_zone*, std::size_t> zonePlace;
    std::unique_ptr<icu::StringEnumeration> ids(
        icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    for (const char* id = ids && U_SUCCESS(status) ? ids->next(nullptr, status) : nullptr;
         id != nullptr && U_SUCCESS(status); id = ids->next(nullptr, status)) {
        const auto [zoneName, zone] = zoneNames.Resolve(id);
        // Several ICU ids can resolve to one database zone; the first becomes its place and the
        // others are skipped.
        if (zone == nullptr || zonePlace.count(zone) != 0) {
            continue;
        }
        Entry entry;
        entry.Zone = zone;
        entry.Shown.Zone = zoneName;
        icu::UnicodeString name;
        if (englishNames) {
            englishNames->getExemplarLocationName(Unicode(id), name);
        }
        entry.Shown.EnglishName = Utf8(name);
        name.remove();
        if (userNames) {
            userNames->getExemplarLocationName(Unicode(id), name);
        }
        entry.Shown.Name = name.isEmpty() ? entry.Shown.EnglishName : Utf8(name);
        // Without an English name there would be no EnglishKey to identify the place by. Cities of
        // such a zone still get their own entries later.
        if (entry.Shown.EnglishName.empty()) {
            continue;
        }
        char region[8] = {};
        // A separate status keeps a failed region lookup from ending the enumeration. "001" is the
        // code for the world, given to zones of no country, which then get no country keys.
        UErrorCode regionStatus = U_ZERO_ERROR;
        icu::TimeZone::getRegion(Unicode(id), region, sizeof region, regionStatus);
        if (U_SUCCESS(regionStatus) && std::string_view(region) != "001") {
            entry.Shown.CountryCode = region;
            entry.Shown.Country = CountryName(region, user);
            // Only zone places receive country keys, so a country's name brings up its zones
            // instead of all its cities. Both languages are added: "Deutschland" and "Germany"
            // find the same entry.
            AddKey(entry, entry.Shown.Country, KeyKind::Country);
            AddKey(entry, CountryName(region, english), KeyKind::Country);
        }
        AddKey(entry, entry.Shown.Name, KeyKind::Name);
        AddKey(entry, entry.Shown.EnglishName, KeyKind::Name);
        // Every name the zone has had ("Europe/Kiev" and "Europe/Kyiv"), whole and by its city.
        std::vector<std::string> aliases = ZoneAliases(id);
        aliases.push_back(zoneName);
        for (const std::string& alias : aliases) {
            AddKey(entry, alias, KeyKind::Zone);
            // The last part becomes a name of its own: "America/Indiana/Indianapolis" also adds
            // "indianapolis", which ranks above a match inside the whole id.
            const std::size_t slash = alias.rfind('/');
            if (slash != std::string::npos) {
                AddKey(entry, alias.substr(slash + 1), KeyKind::Name);
            }
        }
        entry.EnglishKey = SearchKey(entry.Shown.EnglishName);
        // The size before the append is the position the entry is about to take.
        zonePlace[zone] = FEntries.size();
        FEntries.push_back(std::move(entry));
    }

    // The cities. A zone's place takes the population of its city, and the zone the population of
    // all its cities.
    for (City& city : ReadCities(locale)) {
        const auto [zoneName, zone] = zoneNames.Resolve(city.Zone);
        if (zone == nullptr || city.EnglishName.empty()) {
            continue;
        }
        Entry entry;
        entry.Zone = zone;
        entry.Shown.Name = std::move(city.Name);
        entry.Shown.EnglishName = std::move(city.EnglishName);
        // The comparison uses the entry's copy because city.EnglishName has just been moved from.
        // A region with the same name as its city is left empty.
        entry.Shown.Region = city.Region != entry.Shown.EnglishName ? std::move(city.Region) : std::string();
        entry.Shown.CountryCode = city.CountryCode;
        entry.Shown.Country = CountryName(city.CountryCode, user);
        // With no display name from ICU, the country appears under GeoNames' English name instead
        // of a bare code.
        if (entry.Shown.Country.empty() || entry.Shown.Country == city.CountryCode) {
            entry.Shown.Country = city.CountryName;
        }
        entry.Shown.Zone = zoneName;
        entry.Population = city.Population;
        AddKey(entry, entry.Shown.Name, KeyKind::Name);
        AddKey(entry, entry.Shown.EnglishName, KeyKind::Name);
        entry.EnglishKey = SearchKey(entry.Shown.EnglishName);
        const auto place = zonePlace.find(zone);
        if (place != zonePlace.end()) {
            // This reference must be finished with before the push_back below, which may move the
            // whole vector.
            Entry& zoneEntry = FEntries[place->second];
            zoneEntry.ZonePopulation += city.Population;
            // The zone's own city has the same key, as Berlin does in Europe/Berlin. Several
            // cities in a zone can share that name, so the largest figure counts.
            if (zoneEntry.EnglishKey == entry.EnglishKey) {
                zoneEntry.Population = std::max(zoneEntry.Population, city.Population);
            }
        }
        FEntries.push_back(std::move(entry));
    }

    // The names of the program's own zone list find the zone of their entry first.
    const auto& captions = engine::ZoneList();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const std::string_view caption = captions[i];
        const std::size_t close = caption.find(')');
        // A caption needs ")" and one blank before its city. In "(GMT +05:30) Bombay" the bracket
        // is at 11, so the city starts at 13.
        const std::string city(caption.substr(close + 2));
        const auto [zoneName, zone] = zoneNames.Resolve(std::string(engine::IanaZoneList()[i]));
        if (zone == nullptr) {
            continue;
        }
        const std::string key = SearchKey(city);
        // Zone places come before cities in the table, so a zone's own place is preferred. Entries
        // already marked are passed over, which lets a second caption with the same name and zone
        // mark another entry or add its own.
        const auto same = std::find_if(FEntries.begin(), FEntries.end(), [&](const Entry& e) {
            return e.Zone == zone && !e.ListEntry && std::any_of(e.Keys.begin(), e.Keys.end(), [&](const Key& k) {
                       return k.Kind == KeyKind::Name && k.Text == key;
                   });
        });
        if (same != FEntries.end()) {
            same->ListEntry = true;
            continue;
        }
        // If nothing in Asia/Kolkata has the key "bombay", for example, the caption gets an entry
        // here. Its country is borrowed from the zone's place and its population stays 0; the
        // ListEntry flag lifts it within its tier.
        Entry entry;
        entry.Zone = zone;
        entry.Shown.Name = city;
        entry.Shown.EnglishName = city;
        entry.Shown.Zone = zoneName;
        const auto place = zonePlace.find(zone);
        if (place != zonePlace.end()) {
            entry.Shown.Country = FEntries[place->second].Shown.Country;
            entry.Shown.CountryCode = FEntries[place->second].Shown.CountryCode;
        }
        entry.ListEntry = true;
        entry.EnglishKey = key;
        AddKey(entry, city, KeyKind::Name);
        FEntries.push_back(std::move(entry));
    }
}

std::vector<Place> WorldPlaceFinder::Find(std::string_view query, std::size_t limit, std::int64_t utcSeconds) const {
    const std::string key = SearchKey(query);
    if (key.empty() || limit == 0) {
        return {};
    }
    // The fields are the sort criteria in order. Index is unique, so the order is fully determined
    // even though std::sort is not stable.
    struct Match {
        int Tier;
        bool ListEntry;
        std::uint64_t Population;
        std::size_t Index;
    };
    std::vector<Match> matches;
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        const Entry& entry = FEntries[i];
        int best = -1;
        bool byCountry = false;
        for (const Key& k : entry.Keys) {
            const int tier = MatchTier(k.Text, key);
            if (tier < 0) {
                continue;
            }
            // Names before countries, a country before a zone id, an equal text before all.
            const int rank = tier == 0 ? 0 : k.Kind == KeyKind::Name ? tier : tier + 2;
            // Ranks run from 0 to 4. For "ind", the name "indianapolis" scores 1, the country
            // "india" 1 + 2 = 3 and the id "america/indiana/indianapolis" 2 + 2 = 4. On a tie a
            // name or zone id displaces a country, so "singapore", equal to both name and country,
            // counts as a name.
            if (best < 0 || rank < best || (rank == best && byCountry && k.Kind != KeyKind::Country)) {
                best = rank;
                byCountry = k.Kind == KeyKind::Country;
            }
        }
        if (best >= 0) {
            // A match by country is ordered by the whole zone's population, putting a country's
            // most populous zone first, and gains nothing from being in the program's list.
            matches.push_back(
                {best, entry.ListEntry && !byCountry, byCountry ? entry.ZonePopulation : entry.Population, i});
        }
    }
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        if (a.Tier != b.Tier) {
            return a.Tier < b.Tier;
        }
        if (a.ListEntry != b.ListEntry) {
            return a.ListEntry;
        }
        if (a.Population != b.Population) {
            return a.Population > b.Population;
        }
        return a.Index < b.Index;
    });

    std::vector<Place> places;
    // The views point into FEntries, which does not change during the call. Matches arrive best
    // first, so the one kept for each zone and English name is the highest ranked.
    std::set<std::pair<const date::time_zone*, std::string_view>> shown;
    const date::sys_seconds instant{std::chrono::seconds(utcSeconds)};
    for (const Match& match : matches) {
        const Entry& entry = FEntries[match.Index];
        // One clock for a name in a zone: the same city from two sources, or two cities alike.
        if (!shown.insert({entry.Zone, entry.EnglishKey}).second) {
            continue;
        }
        // Offsets go into a copy, since the table is shared between calls and holds none.
        Place place = entry.Shown;
        const date::sys_info info = entry.Zone->get_info(instant);
        place.OffsetSeconds = static_cast<std::int32_t>(info.offset.count());
        place.StandardOffsetSeconds = StandardOffset(*entry.Zone, info);
        places.push_back(std::move(place));
        // Tested after the append, which works because a limit of 0 returned early. Repeats
        // skipped above do not use up the limit.
        if (places.size() == limit) {
            break;
        }
    }
    return places;
}

} // namespace

std::unique_ptr<PlaceFinder> MakeWorldPlaceFinder(const std::string& locale) {
    return std::make_unique<WorldPlaceFinder>(locale);
}

const PlaceFinder& UserPlaceFinder() {
    // Initialisation of a local static runs once even when threads race for it; the others wait.
    // Later changes to the environment have no effect on this finder.
    static const std::unique_ptr<PlaceFinder> finder = MakeWorldPlaceFinder(UserLocale());
    return *finder;
}

std::string UserLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is not empty decides alone: LC_ALL=C with LANG=de_DE.UTF-8 gives
        // an empty result, not German.
        if (value == nullptr || *value == '\0') {
            continue;
        }
        const std::string locale = value;
        const std::string base = BaseLocale(locale);
        // Compared without the suffix, so "C.UTF-8" counts as "C" too. Otherwise the full value is
        // returned, because MessageLocale tries it before the shortened forms.
        if (base == "C" || base == "POSIX") {
            return {};
        }
        return locale;
    }
    return {};
}

} // namespace velmora::places
