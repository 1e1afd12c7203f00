/*
 * Appended bytes gather in one string, which each flush hands to the device whole and then
 * empties; what is left at the end goes out only through a last Flush.
 */
#include "exchange/OutputBuffer.h"

#include <charconv>

OutputBuffer::OutputBuffer(QIODevice& sink, QString sinkName, size_t blockSize)
    : sink_(sink), sinkName_(std::move(sinkName)), blockSize_(blockSize)
{
    // The extra quarter takes the record that crosses the block size, since fullness is tested
    // only after a record.
    bytes_.reserve(blockSize_ + blockSize_ / 4);
}

void OutputBuffer::AppendInt(int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    bytes_.append(digits, end);
}

void WriteAll(QIODevice& device, const QString& name, const char* bytes, qint64 size)
{
    // A full disk first cuts a write short; the next attempt says why.
    while (size > 0) {
        const qint64 written = device.write(bytes, size);
        // Zero counts as refusal too, or the loop would never end.
        if (written <= 0) throw WriteError{QStringLiteral("%1: cannot write: %2").arg(name, device.errorString())};
        bytes += written;
        size -= written;
    }
}

void OutputBuffer::Flush()
{
    WriteAll(sink_, sinkName_, bytes_.data(), static_cast<qint64>(bytes_.size()));
    bytes_.clear();
}
