#pragma once

#include "file/internal/PosixSupport.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Where a save writes: the folder of the real file, open, so that every
// later step finds the names the first one checked, and the file's name in
// it. `path` is the name the caller gave, for messages.
struct SaveTarget {
    QString path;
    int folder = -1;
    QByteArray folderPath;
    QByteArray name;
};

// The target of a save of `path`, found once (see RealFilePath), its
// folder not yet open.
SaveTarget TargetOf(const QString& path);

// Opens the target's folder and keeps its descriptor in `target.folder`
// while the result lives; a failure throws SystemFailure.
Descriptor OpenFolderOf(SaveTarget& target);

// The existing target, opened for reading and writing (for writing alone
// when the user may not read it) without following a link, or none.
// Throws FileAccessError: Replaced when a link or another file took its
// place, NotRegular for what is not a regular file (never opened), Create
// or Commit with the system's reason.
std::optional<Descriptor> OpenExistingTarget(const SaveTarget& target);
