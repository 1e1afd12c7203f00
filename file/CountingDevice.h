#pragma once

#include "data/PassingDevice.h"

#include <cstdint>
#include <functional>

// Passes every call through to another device and tells `moved` how many
// bytes have been read or written through it so far, each time another
// megabyte or so has gone by: a long load or save shows its progress
// through it, as a DeviceFilter (see DatabaseFile.h).
class CountingDevice : public PassingDevice {
public:
    using Moved = std::function<void(uint64_t bytes)>;
    CountingDevice(ByteDevice& device, Moved moved);

private:
    void Passed(const void* bytes, size_t size, Way way) override;

    Moved moved_;
    uint64_t bytes_ = 0;
    uint64_t nextTelling_;
};
