#pragma once

#include "data/PassingDevice.h"

#include <QByteArray>

#include <cstddef>

// Reads another device and keeps a copy of the first bytes it hands on, so
// that an input that can be read only once (a pipe) can still be told
// apart when it fails to load. Only the first `limit` bytes are copied:
// the rest passes as it would without this device.
class StartKeepingDevice : public PassingDevice {
public:
    StartKeepingDevice(ByteDevice& device, qsizetype limit) : PassingDevice(device), limit_(limit) {}

    // The first bytes read, at most `limit` of them.
    const QByteArray& Start() const { return start_; }

private:
    void Passed(const void* bytes, size_t size, Way way) override;

    qsizetype limit_;
    QByteArray start_;
};
