/*
 * Each line is escaped before its line end is added, since a line end escaped along with the text
 * would no longer end the line.
 */
#include "tool/OutputLines.h"

#include "exchange/OutputBuffer.h"
#include "file/SystemPaths.h"

QByteArray Line(const QString& text) { return (ShownWithEscapes(text) + u'\n').toUtf8(); }

QString MessageText(const QString& text) { return QStringLiteral("ostrivan-dat: ") + text; }

QByteArray MessageLine(const QString& text) { return Line(MessageText(text)); }

void WriteLine(QIODevice& device, const QString& name, const QString& line) { WriteAll(device, name, Line(line)); }

void WriteLine(QIODevice& out, const QString& line) { WriteLine(out, kStandardOutput, line); }
