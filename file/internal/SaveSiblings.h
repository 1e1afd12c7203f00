#pragma once

#include <QString>

// The files a save on Windows makes beside the real file `realPath` (see
// RealFilePath): the new contents under a fresh ".<name>.new-<random>",
// and the old ones under ".<name>.old" while they make way for the new.
// The name is shortened where it must be, with a hash of the whole name,
// so that both stay within the 255 characters a name may have.
QString NewContentsPath(const QString& realPath);
QString BackupPath(const QString& realPath);

// Under the inventory's lock, what killed saves of `realPath` left: a
// backup where the file itself is gone holds its old contents, whole, and
// takes the file's name again; a backup beside the file, and new contents
// never put in place, are removed. Returns whether the old contents came
// back.
bool RecoverKilledSave(const QString& realPath);
