// libFuzzer target for the settings-file parser: any bytes either parse or fail with a parse
// error, and whatever parses is written back as text that reads to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/registry_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora::store;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryKey tree;
    try {
        tree = ParseRegistryText(text);
    } catch (const RegistryParseError& e) {
        if (e.Line() == 0 || e.Reason().empty()) {
            std::abort();
        }
        return 0;
    }
    const std::string written = FormatRegistryText(tree);
    const RegistryKey again = ParseRegistryText(written); // throwing here is a finding too
    if (!(again == tree) || FormatRegistryText(again) != written) {
        std::abort();
    }
    return 0;
}
