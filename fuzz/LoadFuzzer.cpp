// libFuzzer entry: any bytes at all go to the loader; a broken rule of
// CheckLoad, a sanitizer report or an exception other than ArchiveError is
// a finding.
#include "tests/support/LoadOracle.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string broken = CheckLoad(std::vector<uint8_t>(data, data + size));
    if (!broken.empty()) {
        std::fprintf(stderr, "finding: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
