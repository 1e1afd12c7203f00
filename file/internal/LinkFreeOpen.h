#pragma once

// Opening what RealFilePath found; only POSIX builds include this.
#include <QByteArray>

#include <sys/types.h>

// Opens `real`, an absolute path without links (see RealFilePath), with
// `flags`, following no link at any of its parts: a link put in place of a
// folder or of the file since the path was checked fails the open (ELOOP or
// ENOTDIR) instead of steering it elsewhere. Returns the descriptor, or -1
// with errno set.
int OpenWithoutLinks(const QByteArray& real, int flags, mode_t mode = 0);
