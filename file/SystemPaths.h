#pragma once

#include <QByteArray>
#include <QString>

// File names as the system has them: bytes, usually UTF-8 but not always.
// A name that is no valid UTF-8 keeps every byte: each byte that is not
// part of a valid sequence becomes the lone surrogate U+DC00 + byte, and
// turns back into that byte, so that a name read from the command line or
// a folder opens the same file and never another one. (QFile::encodeName
// and decodeName would put U+FFFD in its place.)
QString FromSystemPath(const QByteArray& bytes);
QByteArray SystemPath(const QString& path);

// `text` for a person, on one line and read in its own order: each byte
// kept that way and each C0 control or DEL written as \xNN, each C1 control
// and each bidirectional embedding, override or isolate (U+202A to U+202E,
// U+2066 to U+2069) as \uNNNN, so that nothing from a name or a file reaches
// a terminal or a window as a control it would act on. A message of one
// line may go through here whole.
QString ShownWithEscapes(const QString& text);

// A path as messages show it: the system's separators, escaped bytes.
QString ShownPath(const QString& path);
