#pragma once

#include "data/ByteDevice.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Reads another device and keeps a copy of the first bytes it hands on, so
// that an input that can be read only once (a pipe) can still be told
// apart when it fails to load. Only the first `limit` bytes are copied:
// the rest passes as it would without this device.
class StartKeepingDevice : public ByteDevice {
public:
    StartKeepingDevice(ByteDevice& device, qsizetype limit);

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    std::optional<uint64_t> BytesLeft() const override;
    std::optional<std::span<const uint8_t>> MapRemaining() override;
    std::optional<std::span<const uint8_t>> LendNext() override;

    // The first bytes read, at most `limit` of them.
    const QByteArray& Start() const { return start_; }

private:
    void Keep(const void* bytes, size_t size);

    ByteDevice& device_;
    qsizetype limit_;
    QByteArray start_;
};
