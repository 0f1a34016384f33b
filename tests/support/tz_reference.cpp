/*
 * Derives one year's daylight-saving rule from the UTC offsets glibc reports. GlibcYearRule keeps
 * a ScopedTz alive while it works, because the offset lookup and the scan for changes read
 * whatever zone TZ names at that moment. TZ belongs to the whole process, so scopes must nest and
 * no other thread may depend on it meanwhile.
 */
#include "tz_reference.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace velmora::test {

ScopedTz::ScopedTz(const std::string& zone) {
    // The old value is copied before setenv can replace it; an empty FOld means TZ was not set at
    // all.
    if (const char* old = std::getenv("TZ")) {
        FOld = old;
    }
    setenv("TZ", (":" + zone).c_str(), 1);
    // localtime_r need not look at TZ again by itself, so each change is followed by tzset.
    tzset();
}

ScopedTz::~ScopedTz() {
    if (FOld) {
        setenv("TZ", FOld->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

long GlibcOffsetAt(std::int64_t utcSeconds) {
    const auto t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        throw std::runtime_error("localtime_r failed at " + std::to_string(utcSeconds));
    }
    return local.tm_gmtoff;
}

std::vector<std::int64_t> GlibcTransitions(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> found;
    long previous = GlibcOffsetAt(from);
    // Running up to to + 3600 adds a last step, cut to to - 1, that covers a final partial hour.
    for (std::int64_t hour = from + 3600; hour < to + 3600; hour += 3600) {
        const long offset = GlibcOffsetAt(std::min(hour, to - 1));
        if (offset == previous) {
            continue;
        }
        std::int64_t before = hour - 3600;           // old offset
        std::int64_t after = std::min(hour, to - 1); // new offset
        // before keeps the old offset and after the new one; once they are adjacent, after is the
        // first second of the new offset.
        while (after - before > 1) {
            const std::int64_t middle = before + (after - before) / 2;
            (GlibcOffsetAt(middle) == previous ? before : after) = middle;
        }
        found.push_back(after);
        previous = offset;
    }
    return found;
}

bool ReferenceLocal::IsLastSunday() const {
    const std::chrono::year_month_day_last last{std::chrono::year{Year} /
                                                std::chrono::month{static_cast<unsigned>(Month)} / std::chrono::last};
    // In a month of 31 days the 25th passes (32 > 31) and the 24th does not (31 > 31).
    return Weekday == 0 && Day + 7 > static_cast<int>(static_cast<unsigned>(last.day()));
}

namespace {

// The caller has already added the offset, so gmtime_r only splits the sum into fields.
ReferenceLocal LocalOf(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm fields{};
    gmtime_r(&t, &fields);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_wday, fields.tm_hour, fields.tm_min};
}

} // namespace

ReferenceYearRule GlibcYearRule(const std::string& zone, int year) {
    const ScopedTz tz(zone);
    const std::int64_t from = UtcOf(year, 1, 1);
    const std::int64_t to = UtcOf(year + 1, 1, 1);
    const long initial = GlibcOffsetAt(from);
    const std::vector<std::int64_t> changes = GlibcTransitions(from, to);
    ReferenceYearRule rule;
    if (changes.size() < 2) {
        return rule; // none, or a change of the standard offset
    }
    rule.DaylightSaving = true;
    const long firstAfter = GlibcOffsetAt(changes[0]);
    if (changes.size() != 2 || GlibcOffsetAt(changes[1]) != initial) {
        rule.Expressible = false;
        return rule;
    }
    const long standard = std::min(initial, firstAfter);
    const long daylight = std::max(initial, firstAfter);
    // With offsets 3600 then 7200 the first change is the start; a year that begins in daylight
    // time, 39600 then 36000, has its end first. Both give a shift of 60 minutes.
    const bool startsFirst = firstAfter == daylight;
    rule.Start = LocalOf((startsFirst ? changes[0] : changes[1]) + standard);
    rule.End = LocalOf((startsFirst ? changes[1] : changes[0]) + standard);
    rule.ShiftMinutes = static_cast<int>((daylight - standard) / 60);
    return rule;
}

std::int64_t UtcOf(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return std::int64_t{date.time_since_epoch().count()} * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace velmora::test
