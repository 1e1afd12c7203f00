#pragma once

#include <cstddef>
#include <string>

// What an Archive reads from and writes to: a file, memory, or a test
// device that fails on purpose.
class ByteDevice {
public:
    virtual ~ByteDevice() = default;

    // Reads up to `size` bytes; returns how many were read, 0 at the end.
    // A device failure throws DeviceFailure.
    virtual size_t Read(void* buffer, size_t size) = 0;

    // Writes all `size` bytes or throws DeviceFailure.
    virtual void Write(const void* buffer, size_t size) = 0;
};

// Thrown by a device; the Archive turns it into an ArchiveError that also
// carries the byte offset.
struct DeviceFailure {
    std::string reason;  // the system's own words, e.g. "No space left on device"
};
