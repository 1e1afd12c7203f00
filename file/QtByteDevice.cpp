#include "file/QtByteDevice.h"

#include <algorithm>
#include <cstring>

#include <QIODevice>

namespace {
// Few enough calls into the system that they cost nothing beside the
// copying, few enough bytes to stay in the cache.
constexpr size_t kReadAhead = 256 * 1024;

[[noreturn]] void Fail(const QIODevice& device) { throw DeviceFailure{device.errorString().toStdString()}; }
}  // namespace

QtByteDevice::QtByteDevice(QIODevice& device) : device_(device)
{
    if (!device.isSequential()) size_ = static_cast<uint64_t>(device.size());
}

size_t QtByteDevice::ReadFromDevice(char* buffer, size_t size)
{
    const qint64 read = device_.read(buffer, static_cast<qint64>(size));
    if (read < 0) Fail(device_);
    return static_cast<size_t>(read);
}

size_t QtByteDevice::Read(void* buffer, size_t size)
{
    auto* to = static_cast<char*>(buffer);
    if (aheadAt_ == aheadEnd_) {
        // A block as large as the read-ahead goes straight to its place.
        if (size >= kReadAhead) return ReadFromDevice(to, size);
        ahead_.resize(kReadAhead);
        aheadAt_ = 0;
        aheadEnd_ = ReadFromDevice(ahead_.data(), ahead_.size());
    }
    const size_t step = std::min(size, aheadEnd_ - aheadAt_);
    if (step != 0) std::memcpy(to, ahead_.data() + aheadAt_, step);
    aheadAt_ += step;
    return step;
}

void QtByteDevice::Write(const void* buffer, size_t size)
{
    // A full disk or a file size limit first cuts a write short without an
    // error; only the next attempt fails and tells why.
    const char* bytes = static_cast<const char*>(buffer);
    for (size_t done = 0; done < size;) {
        const qint64 written = device_.write(bytes + done, static_cast<qint64>(size - done));
        if (written <= 0) Fail(device_);
        done += static_cast<size_t>(written);
    }
}

std::optional<uint64_t> QtByteDevice::BytesLeft() const
{
    if (!size_) return std::nullopt;
    return *size_ - std::min(*size_, static_cast<uint64_t>(device_.pos())) + (aheadEnd_ - aheadAt_);
}
