#pragma once

#include "file/FileIdentity.h"

#include <QFile>
#include <QString>

// Opens the regular file at `path` for unbuffered reading into `file` and
// returns its identity; links are followed only as a save follows them
// (see RealFilePath). Throws FileAccessError: NotRegular at once for a
// FIFO, a device, a socket or a folder (nothing waits for a writer, no
// device is read), UntrustedLink, Open with the system's reason otherwise.
FileIdentity OpenRegularFile(QFile& file, const QString& path);
