#include "file/CountingDevice.h"

#include <utility>

namespace {

// Seldom enough that the clock a progress line reads costs nothing.
constexpr uint64_t kBytesPerTelling = uint64_t{1} << 20;

}  // namespace

CountingDevice::CountingDevice(ByteDevice& device, Moved moved)
    : PassingDevice(device), moved_(std::move(moved)), nextTelling_(kBytesPerTelling)
{
}

void CountingDevice::Passed(const void*, size_t size, Way)
{
    bytes_ += size;
    if (bytes_ < nextTelling_) return;
    nextTelling_ = bytes_ + kBytesPerTelling;
    moved_(bytes_);
}
