#pragma once

// The test data files (tests/data), found through the path the build configures.

#include <string>

namespace velmora::test {

inline std::string TestDataPath(const std::string& name) {
    return std::string(VELMORA_TEST_DATA_DIR) + "/" + name;
}

} // namespace velmora::test
