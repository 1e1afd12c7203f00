#include "tests/support/LoadOracle.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Every file in fixtures/ (hostile files made by hand, and every crash,
// leak, timeout or out-of-memory the fuzzer ever found) goes through the
// fuzzer's own check, so none of them can come back.
TEST(Fixtures, EveryFixtureLoadsOrFailsCleanly)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(OSTRIVAN_FIXTURES)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(CheckLoad(bytes), "");
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
