#include "file/QtByteDevice.h"

#include "file/internal/ReadAhead.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace {
// Few enough calls into the system that they cost nothing beside the
// copying, few enough bytes to stay in the cache.
constexpr size_t kBlockSize = ReadAhead::kBlockSize;
// A file of a few blocks is read before a thread would have started.
constexpr uint64_t kReadAheadFrom = 4 * kBlockSize;

[[noreturn]] void Fail(const QIODevice& device) { throw DeviceFailure{device.errorString().toStdString()}; }
}  // namespace

QtByteDevice::QtByteDevice(QIODevice& device) : device_(device)
{
    if (device.isSequential()) return;
    size_ = static_cast<uint64_t>(device.size());
    start_ = static_cast<uint64_t>(device.pos());
    // On a single core the reader would only take turns with the parsing.
    readsAhead_ = *size_ >= start_ + kReadAheadFrom && std::thread::hardware_concurrency() > 1;
}

QtByteDevice::~QtByteDevice() = default;

size_t QtByteDevice::ReadFromDevice(char* buffer, size_t size)
{
    const qint64 read = device_.read(buffer, static_cast<qint64>(size));
    if (read < 0) Fail(device_);
    return static_cast<size_t>(read);
}

std::span<const char> QtByteDevice::NextBlock()
{
    if (readsAhead_ && !readAhead_) {
        try {
            readAhead_ = std::make_unique<ReadAhead>(device_);
        } catch (const std::system_error&) {
            // No thread to be had (a process limit): the device is untouched
            // and read here instead.
            readsAhead_ = false;
        }
    }
    if (readAhead_) return readAhead_->Next();
    block_.resize(kBlockSize);
    return {block_.data(), ReadFromDevice(block_.data(), block_.size())};
}

size_t QtByteDevice::Read(void* buffer, size_t size)
{
    auto* to = static_cast<char*>(buffer);
    if (ahead_.empty()) {
        // A block as large as the device's own goes straight to its place.
        if (size >= kBlockSize && !readsAhead_) {
            const size_t read = ReadFromDevice(to, size);
            handedOut_ += read;
            return read;
        }
        ahead_ = NextBlock();
    }
    const size_t step = std::min(size, ahead_.size());
    if (step != 0) std::memcpy(to, ahead_.data(), step);
    ahead_ = ahead_.subspan(step);
    handedOut_ += step;
    return step;
}

std::optional<std::span<const uint8_t>> QtByteDevice::LendNext()
{
    const std::span<const char> lent = ahead_.empty() ? NextBlock() : ahead_;
    ahead_ = {};
    handedOut_ += lent.size();
    return std::span(reinterpret_cast<const uint8_t*>(lent.data()), lent.size());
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
    return *size_ - std::min(*size_, start_ + handedOut_);
}
