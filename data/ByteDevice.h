#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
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

    // How many bytes Read can still deliver, when the device knows (a file of
    // known size, memory). Loading uses it to refuse lengths the file cannot
    // hold before allocating for them; without it loading is just as safe,
    // it only finds out later.
    virtual std::optional<uint64_t> BytesLeft() const { return std::nullopt; }

    // All the bytes Read would still deliver, at once, in memory that stays
    // valid and unchanged while the device lives, when the device holds
    // them so (memory, a file read whole): loading then parses them in place.
    // Afterwards the device counts them as read.
    virtual std::optional<std::span<const uint8_t>> MapRemaining() { return std::nullopt; }

    // The next bytes Read would deliver, in the device's own memory that
    // stays valid and unchanged until the next call on the device, when the
    // device reads in blocks of its own: loading then parses them in place
    // rather than copying them out. Empty at the end; a failure throws as
    // Read does. Afterwards the device counts them as read. None, with
    // nothing read, when the device does not lend its blocks.
    virtual std::optional<std::span<const uint8_t>> LendNext() { return std::nullopt; }
};

// Thrown by a device; the Archive turns it into an ArchiveError that also
// carries the byte offset. what() is the system's own words, e.g. "No space
// left on device".
class DeviceFailure : public std::runtime_error {
public:
    explicit DeviceFailure(const std::string& reason) : std::runtime_error(reason) {}
};
