#include "engine/clock_texts.h"

#include "engine/clock_settings.h"
#include "engine/texts.h"

namespace velmora::engine {

ClockTexts ClockTextsAt(ClockSettings& settings, const ClockReading& reading, std::size_t maxInfoBytes) {
    const ZoneDateTime t = ZoneNow(settings, reading);
    ClockTexts texts;
    texts.InfoLine = ExpandCaption(settings.CaptionString2, t, settings.DateString, maxInfoBytes);
    texts.TimeText = FormatTimeText(t, settings.Hour24, settings.ShowSeconds);
    return texts;
}

} // namespace velmora::engine
