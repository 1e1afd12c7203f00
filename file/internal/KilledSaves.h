#pragma once

#include "file/internal/KilledSaveRollBack.h"
#include "file/internal/SaveTarget.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// A save in place keeps the old contents in a backup beside the file, and
// overwrites the file only once that backup is complete on disk under the
// name this tag gives it, which names the file by device and inode. Should
// the save be killed while it overwrites, that backup is a rollback
// journal: the old contents, whole, and which file they belong to.
QByteArray JournalTag(const struct stat& file);

// Whether a journal of a killed save of the file with status `file` is
// there, which no live writer holds.
bool HasKilledSaveJournal(const SaveTarget& target, const struct stat& file);

// Puts back the old contents of the file open as `file` (for reading and
// writing) from a journal of a save that was killed, whose writer no longer
// holds it, and removes the journal. Returns whether it did.
bool RollBackKilledSave(const SaveTarget& target, int file);

// Whether a killed save of the target left something beside it that
// RemoveLeftoversOfKilledSaves would remove.
bool HasLeftoversOfKilledSaves(const SaveTarget& target);

// Removes what killed saves of the target left beside it: new contents
// never put in place, backups begun but never completed. Only this user's
// files that no live writer holds go.
void RemoveLeftoversOfKilledSaves(const SaveTarget& target);
