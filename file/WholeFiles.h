#pragma once

#include "file/FileIdentity.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

// Whole files other than inventories (what the tool imports and exports),
// read and written with the care an inventory gets.

// The whole of the regular file at `path`; `identity`, when given, gets the
// identity of the file read. Throws FileAccessError: NotRegular at once for
// a FIFO, a device, a socket or a folder, Open or Read with the system's
// reason.
QByteArray ReadWholeFile(const QString& path, FileIdentity* identity = nullptr);

// Gives the file at `path` the contents that `write` writes to the device
// it is handed, and returns the identity of the file written. At every
// moment a complete copy of the old or of the new contents is on disk; the
// file keeps its owner, group, mode, ACL, extended attributes and hard
// links wherever the system lets the saving user keep them; a symbolic link
// stays and its target gets the contents (see RealFilePath for the links
// that are not followed). An existing file that is not a regular one is left
// alone (FileAccessError NotRegular), and so is one the user may not write
// (Commit, with the system's reason). Should another name take the file's
// place while it is saved, nothing is written (Replaced). Holds the file's
// lock while it writes (see InventoryLock).
//
// Throws FileAccessError (Create before anything is written, Commit when
// the new contents cannot be put in place) or whatever `write` throws; on
// any failure the file is as it was.
FileIdentity ReplaceFileContents(const QString& path, const std::function<void(QIODevice& file)>& write);
