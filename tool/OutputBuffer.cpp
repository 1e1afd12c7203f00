/*
 * Gathers output in memory and hands it to a device in large pieces, throwing a ToolError that
 * names the sink when a write fails.
 */
#include "OutputBuffer.h"

#include <charconv>

#include "ToolError.h"

OutputBuffer::OutputBuffer(QIODevice& sink, QString sinkName, size_t blockSize)
    : sink_(sink), sinkName_(std::move(sinkName)), blockSize_(blockSize)
{
    bytes_.reserve(blockSize_ + blockSize_ / 4);
}

void OutputBuffer::AppendInt(int64_t value)
{
    // The longest int64_t takes 20 characters, sign included.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    bytes_.append(digits, end);
}

void OutputBuffer::Flush()
{
    const char* data = bytes_.data();
    qint64 left = static_cast<qint64>(bytes_.size());
    while (left > 0) {
        const qint64 written = sink_.write(data, left);
        // Zero counts as failure too, or the loop would never end; a partial write just goes round
        // again.
        if (written <= 0) throw ToolError{QStringLiteral("%1: cannot write: %2").arg(sinkName_, sink_.errorString())};
        data += written;
        left -= written;
    }
    bytes_.clear();
}
