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

// `text` for a person: each byte kept that way written as \xNN.
QString ShownWithEscapes(const QString& text);

// A path as messages show it: the system's separators, escaped bytes.
QString ShownPath(const QString& path);
