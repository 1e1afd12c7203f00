/*
 * Runs a writer against a buffer in memory and returns what reached it, without any file.
 */
#include "tests/support/ExportedBytes.h"

#include <QBuffer>

QByteArray ExportedBytes(const Database& db, void (*write)(const Database&, OutputBuffer&))
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    OutputBuffer out(buffer, QStringLiteral("memory"));
    write(db, out);
    return buffer.data();
}
