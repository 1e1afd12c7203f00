#pragma once

#include "file/FileChangedError.h"
#include "file/FileIdentity.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

// Gives the file at `path` the contents that `write` writes to the device
// it is handed, and returns the identity of the file written. At every
// moment a complete copy of the old or of the new contents is on disk; the
// file keeps its owner, group, mode, ACL, extended attributes and hard
// links wherever the system lets the saving user keep them; a symbolic link
// stays and its target gets the contents (see RealFilePath for the links
// that are not followed). An existing file that is not a regular one is left
// alone (FileAccessError NotRegular), and so is one the user may not write
// (Commit, with the system's reason). Should another name take the file's
// place while it is saved, nothing is written (Replaced).
//
// The file's lock (see InventoryLock) is held from before the file is
// looked at until it is written. With `unchangedSince` given, the file
// found is first compared with that identity, as GLib's g_file_replace
// compares an etag: should it have been changed or replaced since (by
// another program, or a writer that held the lock meanwhile), nothing is
// written and FileChangedError is thrown. No file there is no change.
//
// Throws FileAccessError (Create before anything is written, Commit when
// the new contents cannot be put in place), FileChangedError, or whatever
// `write` throws; on any failure the file is as it was.
FileIdentity ReplaceFileContents(const QString& path, const std::function<void(QIODevice& file)>& write,
                                 const std::optional<FileIdentity>& unchangedSince = std::nullopt);
