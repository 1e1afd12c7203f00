#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The names standard output and standard error have in messages.
inline const QString kStandardOutput = QStringLiteral("standard output");
inline const QString kStandardError = QStringLiteral("standard error");

// A line for a person; the bytes of a file name that are no UTF-8, and
// controls, shown escaped (see ShownWithEscapes).
QByteArray Line(const QString& text);

// A line of standard error that speaks for the tool (an error, a warning,
// a notice): it begins with the program's name, so that it stands apart
// from what a pipeline around the tool says.
QByteArray MessageLine(const QString& text);
// Its text, the program's name before `text`, no line end.
QString MessageText(const QString& text);

// Writes the line to `device`, named `name` should the write fail (see WriteAll).
void WriteLine(QIODevice& device, const QString& name, const QString& line);

// The same to standard output.
void WriteLine(QIODevice& out, const QString& line);
