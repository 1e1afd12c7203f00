/*
 * Moves bytes between the archive code and an open Qt device, turning the device's negative or
 * stalled results into DeviceFailure.
 */
#include "QtByteDevice.h"

#include <algorithm>

size_t QtByteDevice::Read(void* buffer, size_t size)
{
    const qint64 got = device_.read(static_cast<char*>(buffer), static_cast<qint64>(size));
    // A result of 0 is passed on as a count, not treated as a failure.
    if (got < 0)
        throw DeviceFailure{device_.errorString().toStdString()};
    return static_cast<size_t>(got);
}

void QtByteDevice::Write(const void* buffer, size_t size)
{
    const char* data = static_cast<const char*>(buffer);
    // The device may take part of a block: if 60 of 100 bytes go, the next round offers the
    // remaining 40.
    while (size > 0) {
        const qint64 written = device_.write(data, static_cast<qint64>(size));
        // Zero must fail too, or the loop would repeat forever without progress.
        if (written <= 0)
            throw DeviceFailure{device_.errorString().toStdString()};
        data += written;
        size -= static_cast<size_t>(written);
    }
}

std::optional<uint64_t> QtByteDevice::BytesLeft() const
{
    if (device_.isSequential() || !device_.isReadable())
        return std::nullopt;
    return static_cast<uint64_t>(std::max<qint64>(device_.size() - device_.pos(), 0));
}
