#pragma once

#include <string>
#include <string_view>

namespace velmora::store {

// Character encodings of settings files written elsewhere. Inside the program every text is UTF-8.

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Single-byte Windows-1252 text as UTF-8. The five bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number, so no byte is lost.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-16 text (pairs of bytes in the given order, without a byte-order mark) as UTF-8. A lone
// surrogate or a trailing odd byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

} // namespace velmora::store
