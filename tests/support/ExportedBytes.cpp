/*
 * Runs exchange writers and readers in memory, turning a writer's output into bytes and a reader's
 * FormatError into its message.
 */
#include "tests/support/ExportedBytes.h"

#include "exchange/FormatError.h"

#include <QBuffer>

QByteArray ExportedBytes(const Database& db, void (*write)(const Database&, OutputBuffer&))
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    OutputBuffer out(buffer, QStringLiteral("memory"));
    write(db, out);
    // Taken while `out` still lives, so `write` must have flushed.
    return buffer.data();
}

QString FaultOf(Database (*read)(QByteArray& bytes), QByteArray bytes)
{
    try {
        read(bytes);
    } catch (const FormatError& error) {
        return error.message();
    }
    return {};
}
