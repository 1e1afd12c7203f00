#pragma once

#include <QString>

#include <cstdio>

// Writes `text` to `stream` (standard output or error) whole and flushes
// it: in the terminal's encoding on POSIX, as UTF-8 bytes on Windows, the
// line ends as they are. Returns whether it all went out.
bool PrintText(std::FILE* stream, const QString& text);
