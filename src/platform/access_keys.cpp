/*
 * Copies the text in one pass, dropping each marking "&" and taking the character after it
 * unexamined, so "a&&&b" comes out as "a&b".
 */
#include "platform/access_keys.h"

namespace velmora::platform {

QString WithoutAccessKeyMarks(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) {
        return text;
    }
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i; // "&x" shows x, "&&" shows "&"
        }
        shown.append(text.at(i));
    }
    return shown;
}

} // namespace velmora::platform
