#pragma once

#include <QIODevice>

#include "ByteDevice.h"

// The archive's byte device over an open QIODevice (a QFile to load, a
// QSaveFile to store).
class QtByteDevice : public ByteDevice {
public:
    explicit QtByteDevice(QIODevice& device) : device_(device) {}

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    std::optional<uint64_t> BytesLeft() const override;

private:
    QIODevice& device_;
};
