#include "tool/OutputLines.h"

#include "exchange/OutputBuffer.h"
#include "file/SystemPaths.h"

QByteArray Line(const QString& text) { return (ShownWithEscapes(text) + u'\n').toUtf8(); }

QByteArray MessageLine(const QString& text) { return Line(QStringLiteral("ostrivan-dat: ") + text); }

void WriteLine(QIODevice& device, const QString& name, const QString& line) { WriteAll(device, name, Line(line)); }

void WriteLine(QIODevice& out, const QString& line) { WriteLine(out, kStandardOutput, line); }
