#pragma once

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// A device refused the bytes written to it (a full disk, a closed pipe, a
// file size limit): what() is one line naming the destination and the
// system's reason.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// Writes all of `bytes` to `device`; throws WriteError naming `name` (as
// the user reads it: a file name's stray bytes already shown) when the
// device refuses them.
void WriteAll(QIODevice& device, const QString& name, const char* bytes, qint64 size);
inline void WriteAll(QIODevice& device, const QString& name, const QByteArray& bytes)
{
    WriteAll(device, name, bytes.constData(), bytes.size());
}

// Collects output bytes and hands them to a device in large blocks, so the
// writers can append field by field without a call into Qt per field.
class OutputBuffer {
public:
    // `sinkName` names the destination in error messages, as WriteAll's `name`.
    OutputBuffer(QIODevice& sink, QString sinkName, size_t blockSize = 1 << 20);

    std::string& bytes() { return bytes_; }
    void Append(std::string_view text) { bytes_.append(text); }
    void Append(char c) { bytes_.push_back(c); }
    void AppendInt(int64_t value);

    // Called with the count of records so far at every kRecordsPerCall-th
    // one: a progress report hooks in here, its clock read that seldom.
    static constexpr uint64_t kRecordsPerCall = uint64_t{1} << 16;
    void OnRecords(std::function<void(uint64_t records)> listener) { listener_ = std::move(listener); }

    // Counts a record written (see OnRecords).
    void CountRecord()
    {
        if (++records_ % kRecordsPerCall == 0 && listener_) listener_(records_);
    }
    uint64_t records() const { return records_; }

    // Counts a record and writes out a full block; the writers call it after
    // each record.
    void FlushIfFull()
    {
        CountRecord();
        if (bytes_.size() >= blockSize_) Flush();
    }

    // Writes out everything collected; throws WriteError when the device fails.
    void Flush();

private:
    QIODevice& sink_;
    QString sinkName_;
    size_t blockSize_;
    std::string bytes_;
    uint64_t records_ = 0;
    std::function<void(uint64_t)> listener_;
};
