#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/registry_key.h"

namespace velmora::store {

// The export text of the registry ("REGEDIT4"): a first line REGEDIT4, then one section per key,
// [HKEY_CURRENT_USER\Software\...], and one line per value:
//   "Name"="text"        REG_SZ ending in its only NUL, without CR or LF (\\ and \" escaped)
//   "Name"=dword:0000000a REG_DWORD of exactly four bytes
//   "Name"=hex:01,00,ff   REG_BINARY
//   "Name"=hex(N):..      any other type or data, N the type number in hexadecimal
// @= stands for the unnamed default value; hex lists may continue on the next line after a
// trailing backslash. Blank lines and lines starting with ';' are ignored.
//
// Each quoted text, value name and key name is read as UTF-8 when it is valid UTF-8, otherwise as
// Windows-1252 (written on Windows in its Western code page), each on its own. A UTF-16 file with
// its byte-order mark, headed "Windows Registry Editor Version 5.00" as later Windows versions
// export, reads the same way; there the data of hex(1), hex(2) and hex(7) are UTF-16LE text and
// become UTF-8. Written text is always UTF-8 REGEDIT4.

inline constexpr std::string_view RootKeyName = "HKEY_CURRENT_USER";

// Text that is not such an export; Line() counts from 1.
class RegistryParseError : public std::runtime_error {
public:
    RegistryParseError(std::size_t line, const std::string& reason);
    std::size_t Line() const { return LineNumber; }
    const std::string& Reason() const { return Why; }

private:
    std::size_t LineNumber;
    std::string Why;
};

// Reads export text into a tree whose root stands for HKEY_CURRENT_USER. Any bytes are accepted as
// input: what is not an export throws RegistryParseError.
RegistryKey ParseRegistryText(std::string_view text);

// Writes the tree as export text that ParseRegistryText reads back to an equal tree.
std::string FormatRegistryText(const RegistryKey& root);

} // namespace velmora::store
