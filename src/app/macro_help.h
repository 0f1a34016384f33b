#pragma once

#include <QtGlobal>

namespace velmora {

// The hint of the Configure dialog's caption field: the macros a caption template may use.
// Eleven lines joined by CR LF, 454 characters. The macro names stay as they are in every language.
inline constexpr char MacroHelpText[] =
    QT_TRANSLATE_NOOP("velmora::MacroHelp", "Available macros:\r\n"
                                            "  $CITY - City name\r\n"
                                            "  $DATE - Full date in \"$WEEKDAY, $MONTH $DAY, $YEAR format\r\n"
                                            "  $GMT - The (GMT +HH:MM)\r\n"
                                            "  $DAY - Day of the month\r\n"
                                            "  $MONTH - Full month (for example, August)\r\n"
                                            "  $SHORTMONTH - Short month (for example, Aug)\r\n"
                                            "  $YEAR - 4 digit year (for example, 1998)\r\n"
                                            "  $SHORTYEAR - 2 digit year (for example, 98)\r\n"
                                            "  $WEEKDAY - Full day of the week (for example, Monday)\r\n"
                                            "  $SHORTWEEKDAY - Short day of the week (for example, Mon)");

static_assert(sizeof(MacroHelpText) - 1 == 454);

// How long a shown tool tip stays up, in milliseconds.
inline constexpr int HintHidePause = 20000;

} // namespace velmora
