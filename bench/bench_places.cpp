// The world place finder: building it once, and one query of the finder's table test each.
// Run: build/bench/velmora_bench_places [--benchmark_filter=Find]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "places/place_finder.h"

namespace {

using velmora::places::MakeWorldPlaceFinder;
using velmora::places::PlaceFinder;

// Keeps one finder per locale for the life of the process, so all queries in a locale share it and
// the build is paid once, on the first call. The returned reference stays good because the map
// never drops an entry.
const PlaceFinder& Finder(const std::string& locale) {
    static std::map<std::string, std::unique_ptr<PlaceFinder>> finders;
    // Indexing inserts an empty pointer for a locale not seen before; that is what the test below
    // takes as not built yet.
    auto& finder = finders[locale];
    if (!finder) {
        finder = MakeWorldPlaceFinder(locale);
    }
    return *finder;
}

// The queries of the finder's table test, and the short ones a user types first.
const std::vector<std::pair<const char*, const char*>> Queries = {
    {"en_US.UTF-8", "sao paulo"},
    {"en_US.UTF-8", "SÃO PAULO"},
    {"en_US.UTF-8", "zurich"},
    {"en_US.UTF-8", "reykjavik"},
    {"en_US.UTF-8", "new york"},
    {"de_DE.UTF-8", "GIESSEN"},
    {"en_US.UTF-8", "johannesb"},
    {"en_US.UTF-8", "vladiv"},
    {"en_US.UTF-8", "lumpur"},
    {"en_US.UTF-8", "salaa"},
    {"en_US.UTF-8", "  tokyo  "},
    {"en_US.UTF-8", "Kiev"},
    {"en_US.UTF-8", "Kyiv"},
    {"en_US.UTF-8", "Bombay"},
    {"en_US.UTF-8", "Mumbai"},
    {"en_US.UTF-8", "Calcutta"},
    {"en_US.UTF-8", "Kolkata"},
    {"en_US.UTF-8", "Saigon"},
    {"en_US.UTF-8", "Ho Chi Minh City"},
    {"en_US.UTF-8", "Rangoon"},
    {"en_US.UTF-8", "Yangon"},
    {"en_US.UTF-8", "germany"},
    {"en_US.UTF-8", "Japan"},
    {"en_US.UTF-8", "United States"},
    {"en_US.UTF-8", "canada"},
    {"en_US.UTF-8", "brazil"},
    {"en_US.UTF-8", "russia"},
    {"en_US.UTF-8", "australia"},
    {"en_US.UTF-8", "mexico"},
    {"en_US.UTF-8", "indonesia"},
    {"en_US.UTF-8", "kazakhstan"},
    {"en_US.UTF-8", "egypt"},
    {"en_US.UTF-8", "America/Indiana/Indianapolis"},
    {"en_US.UTF-8", "asia/kolkata"},
    {"en_US.UTF-8", "Europe/Kiev"},
    {"en_US.UTF-8", "America/Argentina/Buenos_Aires"},
    {"en_US.UTF-8", "Lagos"},
    {"en_US.UTF-8", "Phoenix"},
    {"en_US.UTF-8", "Toronto"},
    {"en_US.UTF-8", "Geneva"},
    {"en_US.UTF-8", "Munich"},
    {"en_US.UTF-8", "Ushuaia"},
    {"de_DE.UTF-8", "München"},
    {"de_DE.UTF-8", "munchen"},
    {"de_DE.UTF-8", "Munich"},
    {"de_DE.UTF-8", "Moskau"},
    {"de_DE.UTF-8", "Moscow"},
    {"de_DE.UTF-8", "Kiew"},
    {"de_DE.UTF-8", "Genf"},
    {"de_DE.UTF-8", "Wien"},
    {"de_DE.UTF-8", "Köln"},
    {"de_DE.UTF-8", "Deutschland"},
    {"de_DE.UTF-8", "Vereinigte Staaten"},
    {"de_DE.UTF-8", "Russland"},
    {"de_DE.UTF-8", "Australia"},
    {"de_DE.UTF-8", "Bombay"},
    {"de_DE.UTF-8", "America/Indiana/Indianapolis"},
    {"fr_FR.UTF-8", "Londres"},
    {"fr_FR.UTF-8", "London"},
    {"fr_FR.UTF-8", "Genève"},
    {"fr_FR.UTF-8", "geneve"},
    {"fr_FR.UTF-8", "Moscou"},
    {"fr_FR.UTF-8", "Varsovie"},
    {"fr_FR.UTF-8", "Le Caire"},
    {"fr_FR.UTF-8", "Allemagne"},
    {"fr_FR.UTF-8", "États-Unis"},
    {"fr_FR.UTF-8", "etats unis"},
    {"fr_FR.UTF-8", "Saïgon"},
    {"fr_FR.UTF-8", "Calcutta"},
    // The first keystrokes match the most places.
    {"en_US.UTF-8", "s"},
    {"en_US.UTF-8", "a"},
    {"de_DE.UTF-8", "K"},
    {"en_US.UTF-8", "san"},
};

// Goes round the cache in Finder, which would build once and then time only a map look-up. The
// finder is a temporary that dies at the end of the statement, so each measured pass covers its
// destruction as well as its construction.
void Build(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MakeWorldPlaceFinder("de_DE.UTF-8"));
    }
}

// The finder is fetched ahead of the loop, so the first query of a locale pays for the build
// outside the timed part.
void Find(benchmark::State& state, const char* locale, const char* query) {
    const PlaceFinder& finder = Finder(locale);
    // Read once, so that every pass asks the same question and the clock call is not measured.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.Find(query, 10, now));
    }
}

} // namespace

int main(int argc, char** argv) {
    // In gettext LANGUAGE outranks the locale when a translation is chosen. It is cleared before
    // any finder is built, so that a user's setting cannot override the locale named in a query.
    unsetenv("LANGUAGE");
    benchmark::RegisterBenchmark("BuildFinder", Build)->Unit(benchmark::kMillisecond)->Iterations(3);
    for (const auto& [locale, query] : Queries) {
        // The first two letters of the locale keep the same query apart in two languages:
        // "de_DE.UTF-8" with "Munich" gives "Find/de/Munich", beside "Find/en/Munich".
        const std::string name = std::string("Find/") + std::string(locale).substr(0, 2) + "/" + query;
        // Only the two pointers are kept until the run; they point to string literals, which
        // outlive it.
        benchmark::RegisterBenchmark(name.c_str(), Find, locale, query)->Unit(benchmark::kMicrosecond);
    }
    // Takes the library's own flags out of argc and argv, so whatever is left is unknown and ends
    // the program before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
