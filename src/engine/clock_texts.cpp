/*
 * Computes the zone's date-time once per reading and formats both the information line and the
 * time text from it, so the two agree.
 */
#include "engine/clock_texts.h"

#include "engine/clock_settings.h"
#include "engine/clock_zone.h"
#include "engine/texts.h"

namespace velmora::engine {

ClockTexts ClockTextsAt(const ClockSettings& settings, const ClockZone& zone, const ClockReading& reading,
                        std::size_t maxInfoBytes) {
    const ZoneDateTime t = ZoneNow(settings, zone, reading);
    ClockTexts texts;
    // Works on a copy: ExpandCaption can replace it with the date text while settings stay const.
    texts.DateString = settings.DateString;
    texts.InfoLine = ExpandCaption(settings.CaptionString2, t, texts.DateString, maxInfoBytes);
    texts.TimeText = FormatTimeText(t, settings.Hour24, settings.ShowSeconds);
    return texts;
}

} // namespace velmora::engine
