#pragma once

#include <string>
#include <string_view>

namespace velmora::places {

// The form in which names and queries are compared: case folded, accents and other marks taken
// off, letters that do not decompose spelled in plain Latin (ø as o, ł as l, æ as ae), every run
// of other characters but "/" made one blank, no blank at either end. "São Paulo" and "SAO-PAULO"
// both give "sao paulo"; "America/Indiana/Indianapolis" gives "america/indiana/indianapolis".
// Input is UTF-8; so is the result.
std::string SearchKey(std::string_view text);

} // namespace velmora::places
