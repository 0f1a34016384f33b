#include "places/search_key.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace velmora::places {

namespace {

// Letters that keep their stroke or ligature through canonical decomposition.
const char* PlainSpelling(UChar32 c) {
    switch (c) {
    case 0x00E6:
        return "ae"; // æ
    case 0x00F0:
        return "d"; // ð
    case 0x00F8:
        return "o"; // ø
    case 0x00FE:
        return "th"; // þ
    case 0x0111:
        return "d"; // đ
    case 0x0127:
        return "h"; // ħ
    case 0x0131:
        return "i"; // ı
    case 0x0142:
        return "l"; // ł
    case 0x0153:
        return "oe"; // œ
    case 0x02BB:     // ʻ (Hawaiian okina), a letter in Unicode but an apostrophe to the reader
    case 0x02BC:
        return "";
    default:
        return nullptr;
    }
}

} // namespace

std::string SearchKey(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString folded =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    folded.foldCase();
    const icu::UnicodeString decomposed = U_SUCCESS(status) ? nfd->normalize(folded, status) : folded;
    const icu::UnicodeString& source = U_SUCCESS(status) ? decomposed : folded;

    std::string key;
    key.reserve(text.size());
    bool blank = false; // a separator is pending
    const auto append = [&key, &blank](std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        if (blank && !key.empty()) {
            key += ' ';
        }
        blank = false;
        key += piece;
    };
    for (std::int32_t i = 0; i < source.length();) {
        const UChar32 c = source.char32At(i);
        i += U16_LENGTH(c);
        const std::int8_t type = static_cast<std::int8_t>(u_charType(c));
        if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK) {
            continue;
        }
        if (const char* plain = PlainSpelling(c)) {
            append(plain);
        } else if (c == '/') {
            blank = false;
            key += '/';
        } else if (u_isalnum(c)) {
            char bytes[U8_MAX_LENGTH];
            std::int32_t length = 0;
            UBool error = false;
            U8_APPEND(bytes, length, U8_MAX_LENGTH, c, error);
            if (error) {
                continue; // no such code point comes out of a valid string
            }
            append(std::string_view(bytes, static_cast<std::size_t>(length)));
        } else if (c == '\'' || c == 0x2019) {
            continue; // "Dar es Salaam" and "N'Djamena" alike: an apostrophe joins
        } else {
            blank = true;
        }
    }
    return key;
}

} // namespace velmora::places
