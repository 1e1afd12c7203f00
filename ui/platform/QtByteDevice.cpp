/*
 * Passes reads and writes to a Qt device, turning failures into exceptions with its error text.
 */
#include "QtByteDevice.h"

#include <QIODevice>

namespace {
[[noreturn]] void Fail(const QIODevice& device) { throw DeviceFailure{device.errorString().toStdString()}; }
}

size_t QtByteDevice::Read(void* buffer, size_t size)
{
    const qint64 read = device_.read(static_cast<char*>(buffer), static_cast<qint64>(size));
    // Fewer bytes than asked for, even none, are no failure: the caller gets the count.
    if (read < 0)
        Fail(device_);
    return static_cast<size_t>(read);
}

void QtByteDevice::Write(const void* buffer, size_t size)
{
    const qint64 written = device_.write(static_cast<const char*>(buffer), static_cast<qint64>(size));
    if (written != static_cast<qint64>(size))
        Fail(device_);
}
