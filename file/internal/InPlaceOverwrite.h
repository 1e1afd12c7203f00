#pragma once

#include "file/FileIdentity.h"
#include "file/internal/SaveTarget.h"
#include "file/internal/TemporaryFile.h"

// Puts the synced contents of `fresh` in place by copying them over the
// target, open as `file` for reading and writing, which stays the same file
// with all its names and attributes. First the old contents go to a backup
// beside it, which is synced and only then given its journal's name (see
// JournalTag), and room for the new contents is reserved; until the file
// is synced the backup holds the old contents, and a failure copies them
// back. The backup goes once it is done.
//
// Throws FileAccessError Replaced, before any byte of it is written, when
// the target's name no longer names `file`; Commit, naming the backup, when
// the old contents could not be put back (the backup then has the file's
// owner and mode, so its owner can read it); SystemFailure otherwise.
FileIdentity OverwriteInPlace(const SaveTarget& target, int file, TemporaryFile& fresh);
