#include "data/MemoryDevice.h"
#include "file/DatabaseFile.h"
#include "tests/support/Devices.h"
#include "tests/support/SameInventory.h"
#include "tests/tool/ToolTestSupport.h"
#include "tool/StartKeepingDevice.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// However the loader takes its bytes from the device (copied in pieces,
// lent in blocks, mapped whole), it loads what it would without the device
// in between, and the first bytes are kept, no more than asked.
TEST(StartKeepingDevice, KeepsTheFirstBytesOfALoad)
{
    SampleFolder dir;
    const QByteArray file = dir.Read("sample.dat");
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ByteDevice>()> device;
    };
    const Case cases[] = {
        {"Trickle", [&] { return std::make_unique<TrickleDevice>(bytes, 3); }},
        {"Lending", [&] { return std::make_unique<LendingDevice>(bytes, 7); }},
        {"Memory", [&] { return std::make_unique<MemoryDevice>(bytes); }},
    };
    for (const Case& c : cases) {
        for (const qsizetype limit : {qsizetype{0}, qsizetype{20}, file.size(), file.size() + 1}) {
            SCOPED_TRACE(testing::Message() << c.name << " keeping " << limit);
            const auto device = c.device();
            StartKeepingDevice keeping(*device, limit);
            ExpectSameInventory(LoadDatabase(keeping), dir.sample);
            EXPECT_EQ(keeping.Start(), file.first(std::min(limit, file.size())));
        }
    }
}

}  // namespace
